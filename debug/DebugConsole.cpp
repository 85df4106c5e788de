/*
 * Keeps a list of registered containers with a copy of their rows and the value last read for
 * each, and draws them through DebugGui. Init hands Draw to the panel; Draw walks the rows in
 * Sorted order and writes edits back through the option's setters. Read turns a value into text
 * for the cache, which Refresh updates for one member and RefreshAll for all. The _generation
 * counter tells a running Draw that its pointers into the entries are no longer valid.
 */
#include "debug/DebugConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/DebugGui.h"

namespace {

// Whole numbers print without a fraction and others in short form: 3.0 gives "3", 0.25 gives
// "0.25" and 1234567.5 gives "1.23457e+06". The 1e15 bound keeps the cast within the range of long
// long; infinities and NaN take the second branch.
std::string FormatNumber(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

// The console is allocated once and never deleted, so it stays usable while other static objects
// are destroyed at exit.
DebugConsole& DebugConsole::Instance() {
    static DebugConsole* c = new DebugConsole();
    return *c;
}

// Generation 0 installs nothing. Otherwise the generation is remembered, so repeated calls from
// Init and AddOptionContainer add one hook until Reset clears the mark.
void DebugConsole::InstallShutdownHook() {
    engine::Engine& e = engine::Engine::Instance();
    if (e.Generation() == 0 || _hookGeneration == e.Generation()) return;
    _hookGeneration = e.Generation();
    e.AddShutdownHook([] { DebugConsole::Instance().Reset(); }, -100);
}

void DebugConsole::Init() {
    InstallShutdownHook();
    if (_initialised) return;
    _initialised = true;
    // Collects the characters of containers added before Init; containers added later hand over
    // their own in AddOptionContainer.
    std::string glyphs = CloseCaption;
    for (const Entry& e : _entries)
        for (const DebugOption& o : e.options)
            glyphs += o.Shown() + o.category;
    engine::DebugGui::AddGlyphs(glyphs);
    engine::DebugGui::SetContent([this] { Draw(); });
    engine::DebugGui::SetOnBack([] { engine::Debug::Log("DebugConsole: panel closed"); });
    engine::Debug::Log("DebugConsole: initialised");
}

// Null and already registered containers are ignored. The rows are fetched once here, so a
// container whose set of rows changes must be removed and added again. The container is not owned
// and must stay alive until it is removed or the console is reset, since both call it to
// unsubscribe.
void DebugConsole::AddOptionContainer(IOptionContainer* container) {
    if (!container || HasOptionContainer(container)) return;
    InstallShutdownHook();
    Entry e;
    e.container = container;
    e.options = container->Options();
    e.token =
        container->PropertyChangedNotice().Subscribe([this, container](const void*, const std::string& name) {
            // The entry is searched for by container each time, because a captured Entry pointer
            // would dangle once _entries grows or erases.
            for (Entry& x : _entries)
                if (x.container == container) Refresh(x, name);
        });
    std::string glyphs;
    for (const DebugOption& o : e.options)
        glyphs += o.Shown() + o.category;
    if (_initialised) engine::DebugGui::AddGlyphs(glyphs);
    _entries.push_back(std::move(e));
    ++_generation;
    RefreshAll();
}

void DebugConsole::RemoveOptionContainer(IOptionContainer* container) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->container == container) {
            // Unsubscribing comes first because the token is lost with the entry. The loop must
            // end after the erase, which invalidates the iterator.
            container->PropertyChangedNotice().Unsubscribe(it->token);
            _entries.erase(it);
            ++_generation;
            return;
        }
}

bool DebugConsole::HasOptionContainer(const IOptionContainer* container) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.container == container; });
}

void DebugConsole::ShowPanel() {
    if (!_initialised) {
        engine::Debug::LogWarning("DebugConsole: not initialised; the panel stays closed");
        return;
    }
    // Values may have changed without a notice while the panel was closed, so the cache is read
    // anew before it shows.
    RefreshAll();
    engine::DebugGui::Show(true);
}

void DebugConsole::HidePanel() {
    engine::DebugGui::Show(false);
}

bool DebugConsole::IsPanelShown() const {
    return _initialised && engine::DebugGui::IsShown();
}

// A missing getter leaves the value empty, as does a button.
std::string DebugConsole::Read(const DebugOption& o) {
    std::string value;
    engine::Engine::Guard("DebugConsole read", [&] {
        switch (o.kind) {
        case DebugOption::Kind::Text:
            if (o.text) value = o.text();
            break;
        case DebugOption::Kind::ReadOnlyNumber:
        case DebugOption::Kind::Number:
            if (o.getNumber) value = FormatNumber(o.getNumber());
            break;
        case DebugOption::Kind::Toggle:
            if (o.getBool) value = o.getBool() ? "True" : "False";
            break;
        case DebugOption::Kind::Choice:
            if (o.getChoice) {
                int i = o.getChoice();
                // An index outside the choices is shown as a number instead of being used: with 3
                // choices, a current index of 5 reads "5".
                value = i >= 0 && i < static_cast<int>(o.choices.size()) ? o.choices[static_cast<size_t>(i)]
                                                                         : std::to_string(i);
            }
            break;
        case DebugOption::Kind::Button:
            break;
        }
    });
    return value;
}

void DebugConsole::Refresh(Entry& e, const std::string& member) {
    for (const DebugOption& o : e.options)
        if (o.member == member) e.shown[member] = Read(o);
}

void DebugConsole::RefreshAll() {
    for (Entry& e : _entries)
        for (const DebugOption& o : e.options)
            e.shown[o.member] = Read(o);
}

// The pointers returned lead into _entries, so they hold only until a container is added or
// removed. The const_cast lets Draw update the cached values through them.
std::vector<std::pair<DebugConsole::Entry*, const DebugOption*>> DebugConsole::Sorted() const {
    std::vector<std::pair<Entry*, const DebugOption*>> rows;
    for (const Entry& e : _entries)
        for (const DebugOption& o : e.options)
            rows.emplace_back(const_cast<Entry*>(&e), &o);
    // Categories by priority, higher first; a category's rows stay in the order they were listed.
    std::vector<std::string> order;
    std::map<std::string, int> priority;
    for (auto& [e, o] : rows)
        if (!priority.count(o->category)) {
            priority[o->category] = o->sort;
            order.push_back(o->category);
        }
    auto rank = [&](const std::string& c) {
        return static_cast<int>(std::find(order.begin(), order.end(), c) - order.begin());
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const std::string &ca = a.second->category, &cb = b.second->category;
        // Rows of one category compare as equal, and the stable sort then keeps their listed
        // order.
        if (ca == cb) return false;
        int pa = priority[ca], pb = priority[cb];
        if (pa != pb) return pa > pb;
        // Equal priorities fall back to first appearance, which also keeps each category's rows
        // together. Categories A, B and C with priorities 0, 5 and 0 come out as B, A, C.
        return rank(ca) < rank(cb);
    });
    return rows;
}

std::vector<DebugConsole::Row> DebugConsole::Rows() const {
    std::vector<Row> out;
    for (auto& [e, o] : Sorted()) {
        auto it = e->shown.find(o->member);
        out.push_back({o->category, o->member, o->Shown(), o->kind, it == e->shown.end() ? "" : it->second});
    }
    return out;
}

std::vector<std::string> DebugConsole::Categories() const {
    std::vector<std::string> out;
    // Sorted places a category's rows side by side, so comparing with the last caption is enough
    // to avoid duplicates.
    for (auto& [e, o] : Sorted())
        if (out.empty() || out.back() != o->category) out.push_back(o->category);
    return out;
}

// Runs as the panel's content callback. A header is drawn when the category changes, and its open
// state decides whether the rows up to the next header are drawn.
void DebugConsole::Draw() {
    using engine::DebugGui;
    if (DebugGui::Button("close", CloseCaption)) {
        HidePanel();
        return;
    }
    std::string category;
    bool open = true;
    // An action or setter may add or remove containers, which leaves the e and o pointers
    // dangling. The count is compared after each row, before either pointer is used again.
    const uint64_t generation = _generation;
    for (auto& [e, o] : Sorted()) {
        if (o->category != category) {
            category = o->category;
            open = DebugGui::Header("category/" + category, category);
        }
        if (!open) continue;
        const std::string& shown = e->shown[o->member];
        bool changed = false;
        engine::Engine::Guard("DebugConsole row", [&] {
            switch (o->kind) {
            case DebugOption::Kind::Text:
            case DebugOption::Kind::ReadOnlyNumber:
                DebugGui::ReadOnly(o->member, o->Shown(), shown);
                break;
            case DebugOption::Kind::Number:
                if (int d = DebugGui::Stepper(o->member, o->Shown(), shown);
                    d != 0 && o->setNumber && o->getNumber) {
                    // The new value starts from a fresh read and not from the cached text: 10 with
                    // a step of 5 and d of -1 becomes 5.
                    o->setNumber(o->getNumber() + d * o->step);
                    changed = true;
                }
                break;
            case DebugOption::Kind::Toggle: {
                bool v = o->getBool && o->getBool();
                if (DebugGui::Toggle(o->member, o->Shown(), v) && o->setBool) {
                    o->setBool(v);
                    changed = true;
                }
                break;
            }
            case DebugOption::Kind::Choice: {
                const int n = static_cast<int>(o->choices.size());
                if (int d = DebugGui::Stepper(o->member, o->Shown(), shown, "<", ">");
                    d != 0 && n > 0 && o->getChoice && o->setChoice) {
                    // Wraps at both ends. The inner + n is needed because % keeps the sign in C++:
                    // with 3 choices, going back from 0 gives (-1 + 3) % 3 = 2, and going forward
                    // from 2 gives 0.
                    o->setChoice(((o->getChoice() + d) % n + n) % n);
                    changed = true;
                }
                break;
            }
            case DebugOption::Kind::Button:
                if (DebugGui::Button(o->member, o->Shown()) && o->action) o->action();
                break;
            }
        });
        // A row an action took away is drawn again from the next frame on.
        if (_generation != generation) return;
        // An edit shows at once, notice or not.
        if (changed) Refresh(*e, o->member);
    }
}

// Handlers are unsubscribed while the tokens still exist. _generation is raised and not zeroed, so
// a Draw whose row action caused the reset sees the change and stops.
void DebugConsole::Reset() {
    engine::DebugGui::Show(false);
    for (Entry& e : _entries)
        e.container->PropertyChangedNotice().Unsubscribe(e.token);
    _entries.clear();
    ++_generation;
    _initialised = false;
    _hookGeneration = 0;
}
