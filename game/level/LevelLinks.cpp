/*
 * Opens and closes views by name, so a caller needs no view type. Each call goes to the installed
 * backend function if there is one; otherwise opening and closing turn the name into a type
 * through the registration table and use the UI kit, while the camera and interstitial calls do
 * nothing. Table and backend are shared by the whole process.
 */
#include "game/level/LevelLinks.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"

namespace {
struct State {
    std::map<std::string, std::type_index> views;
    LevelLinks::Backend backend;
};
// Created on first use and never destroyed, so it can be used during static initialisation and at
// shutdown.
State& S() {
    static auto* s = new State();
    return *s;
}

std::optional<std::type_index> ViewType(const std::string& name) {
    auto it = S().views.find(name);
    if (it == S().views.end()) return std::nullopt;
    return it->second;
}
} // namespace

void LevelLinks::RegisterView(const std::string& name, std::type_index type) {
    S().views.insert_or_assign(name, type);
}

bool LevelLinks::IsViewRegistered(const std::string& name) {
    return S().views.count(name) != 0;
}

void LevelLinks::SetBackend(Backend backend) {
    S().backend = std::move(backend);
}

void LevelLinks::ResetBackend() {
    S().backend = {};
}

void LevelLinks::OpenSync(const std::string& view, const UIArgs& args) {
    if (S().backend.openSync) return S().backend.openSync(view, args);
    auto type = ViewType(view);
    UIKit* ui = App::UI();
    if (!type || !ui) {
        engine::Debug::LogError(
            "LevelLinks: cannot open " + view +
            (type ? std::string(": no UI kit") : std::string(": the view is not registered")));
        return;
    }
    ui->OpenSync(*type, args);
}

engine::Task<void> LevelLinks::OpenAsync(std::string view, UIArgs args) {
    if (S().backend.openAsync) {
        // The copy lives in this coroutine's frame, so replacing the backend during the wait
        // cannot destroy captures the awaited task still reads.
        auto open = S().backend.openAsync;
        co_await open(std::move(view), std::move(args));
        co_return;
    }
    auto type = ViewType(view);
    UIKit* ui = App::UI();
    // Thrown, where OpenSync only logs, so that an awaiting load can fail.
    if (!type || !ui)
        throw std::runtime_error(
            "cannot open " + view +
            (type ? std::string(": no UI kit") : std::string(": the view is not registered")));
    UIBase* opened = nullptr;
    opened = co_await ui->OpenAsync(*type, std::move(args));
    if (!opened) throw std::runtime_error(view + " did not open");
}

void LevelLinks::Close(const std::string& view) {
    if (S().backend.close) return S().backend.close(view);
    auto type = ViewType(view);
    if (UIKit* ui = App::UI(); type && ui) ui->Close(*type);
}

void LevelLinks::CloseViewsAbove(const std::string& view) {
    if (S().backend.closeAbove) return S().backend.closeAbove(view);
    auto type = ViewType(view);
    UIKit* ui = App::UI();
    if (!type || !ui) return;
    const auto stack = ui->Stack();
    auto at = std::find(stack.begin(), stack.end(), *type);
    if (at == stack.end()) return;
    // Walks a copy of the stack, so closing a view cannot invalidate the iterators. With A, B, C,
    // D stacked and B given, it closes D, then C, and stops at B.
    for (auto it = stack.end(); it != at + 1;)
        ui->Close(*--it);
}

void LevelLinks::SetPreviewCamera(engine::Camera* levelCamera) {
    if (S().backend.setPreviewCamera) S().backend.setPreviewCamera(levelCamera);
}

void LevelLinks::TryShowInterAD(const std::string& category) {
    if (S().backend.tryShowInterAD) S().backend.tryShowInterAD(category);
}
