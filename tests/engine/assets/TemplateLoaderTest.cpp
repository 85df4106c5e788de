/*
 * Builds object trees from template and scene JSON written to temporary content and checks what
 * comes out. The fixture starts a fresh engine with one scene before a test runs, and the tests
 * then write files, call the loader and read the result back through TplProbe components, whose
 * fields mirror the JSON. The successful cases cover field values, references, nested templates,
 * overrides and the moment Awake runs. The failing ones check that a load is all or nothing: null
 * comes back, the cause is in the log, and no object or scene stays behind.
 */
#include <gtest/gtest.h>

#include <map>

#include "TempContent.h"
#include "TemplateProbe.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using vt_test::ProbeMode;
using vt_test::TplProbe;

namespace {

// Declares only the temporary content as state, since engine and scenes are global. SetUp has to
// bring those globals back to a known state, or one test's scenes and objects would show up in the
// next one's counts.
class TemplateLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        EngineOptions o;
        Engine::Instance().Init(o);
        SceneManager::CreateScene("Main");
        content = std::make_unique<vt_test::TempContent>();
        // The four bytes are enough because the probe's clip field keeps only the address as a
        // string, so the file has to exist but holds no real audio.
        content->Write("Audio/a.wav", "RIFF");
        content->WritePng("UI/coin.png", 4, 4);
        content->WritePng("UI/key.png", 2, 2);
    }
    void TearDown() override {
        // Teardown runs opposite to SetUp: the content goes while the engine is still up, then the
        // engine is reset.
        content.reset();
        Engine::Instance().Reset();
    }
    // An empty path means the root itself. The result is null when the path leads nowhere as well
    // as when the object has no probe, so tests that use it unchecked rely on the path being
    // right. The root must not be null.
    static TplProbe* ProbeAt(GameObject* root, const std::string& path) {
        Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<TplProbe>() : nullptr;
    }
    std::unique_ptr<vt_test::TempContent> content;
};

// The target "Label" is relative to the template's own root and leaves out the name "Row". That is
// what lets the template be placed under other names, Row1 and Row2 below, with the reference
// still pointing at the instance's own label.
const char* kRow = R"({"objects": [{
  "name": "Row", "rect": {"sizeDelta": [100, 40]},
  "components": [{"type": "TplProbe", "fields": {"label": "row", "target": "Label"}}],
  "children": [{"name": "Label", "components": [{"type": "TplProbe", "fields": {"label": "default"}}]}]
}]})";

// Main refers to Row1 and Row2 in its own fields although they are listed later as children, so
// references can only be resolved once the whole tree exists. Row1 and Row2 are the names given at
// the point of use, not the template's own "Row", and "." stands for the root. Row1 changes one
// label and its position, while Row2 is only renamed and switched off, which makes it the control
// for what the template supplies by itself.
const char* kMain = R"({"version": 1, "objects": [{
  "name": "Main", "layer": 5, "tag": "ui",
  "transform": {"position": [1, 2, 3], "rotation": 45, "scale": [2, 3]},
  "components": [{"type": "TplProbe", "fields": {
     "flag": true, "count": 7, "speed": 1.5, "big": 1e10, "label": "main",
     "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "color": "#ff800080", "rect": [1, 2, 30, 40],
     "names": ["a", "b"], "floats": [0.5, 1], "ints": [3, 4], "points": [[0, 1], [2, 3]], "mode": "Fast",
     "clip": "Assets/Audio/a.wav", "sprite": "Assets/UI/coin.png",
     "sprites": ["Assets/UI/coin.png", "Assets/UI/key.png"],
     "target": "Panel/Deep", "peer": "Row1/Label", "peers": ["Row1", "Row2/Label"], "objects": [".", "Panel"]}}],
  "children": [
    {"name": "Panel", "active": false,
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "anchoredPosition": [10, -20],
              "sizeDelta": [-40, -40], "scale": [0.5, 0.5]},
     "components": [{"type": "TplProbe", "enabled": false}],
     "children": [{"name": "Deep"}]},
    {"template": "Assets/W/Row.prefab", "name": "Row1", "rect": {"anchoredPosition": [0, -50]},
     "overrides": [{"path": "Label", "type": "TplProbe", "fields": {"label": "first"}}]},
    {"template": "Assets/W/Row.prefab", "name": "Row2", "active": false}
  ]
}]})";

TEST_F(TemplateLoaderTest, RoundTripsObjectsTransformsFieldsReferencesAndNestedTemplates) {
    // Row is written before Main is instantiated because Main names it as a nested template; a
    // missing one is an error and would give null.
    content->Write("W/Row.prefab", kRow);
    std::string addr = content->Write("V/Main.prefab", kMain);
    Transform* parent = GameObject::Create("UIRoot")->transform();
    LogCapture log;
    GameObject* main = TemplateLoader::Instantiate(addr, parent);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_EQ(main->transform()->parent(), parent);
    EXPECT_EQ(main->Path(), "UIRoot/Main");
    EXPECT_EQ(parent->childCount(), 1); // the build holder is gone
    // UIRoot is the one root expected here. A second would mean the instance, or something used
    // while building it, had been left at the top of the scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
    EXPECT_EQ(main->layer, 5);
    EXPECT_EQ(main->tag, "ui");
    EXPECT_EQ(main->transform()->localPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(main->transform()->localRotationZ(), 45);
    EXPECT_EQ(main->transform()->localScale(), Vec3(2, 3, 1)); // z keeps its default

    TplProbe* p = main->GetComponent<TplProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_DOUBLE_EQ(p->big, 1e10);
    EXPECT_EQ(p->label, "main");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->v4, (Vec4{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(p->color.r, 1);
    // The colour text "#ff800080" reads as red, green, blue, alpha: ff is 255 and gives 1, 80 is
    // 128 and gives 128/255, about 0.502, 00 gives 0, and the last 80 gives the same 0.502 for
    // alpha.
    EXPECT_NEAR(p->color.g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(p->color.b, 0);
    EXPECT_NEAR(p->color.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(p->rect, (Rect{1, 2, 30, 40}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->floats, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(p->ints, (std::vector<int>{3, 4}));
    EXPECT_EQ(p->points, (std::vector<Vec2>{{0, 1}, {2, 3}}));
    EXPECT_EQ(p->mode, ProbeMode::Fast);
    EXPECT_EQ(p->clip, "Assets/Audio/a.wav");
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_EQ(p->sprite->name, "coin");
    ASSERT_EQ(p->sprites.size(), 2u);
    // Both fields name the same address and must hold the very same sprite object, not two equal
    // ones, as the shared pointers are compared by identity.
    EXPECT_EQ(p->sprites[0], p->sprite);
    EXPECT_EQ(p->sprites[1]->name, "key");

    // References by path, resolved inside this instance.
    GameObject* panel = main->transform()->Find("Panel")->gameObject();
    // Panel is inactive, yet paths through it still resolve, both for the loader and for Find.
    EXPECT_EQ(p->target.Get(), main->transform()->Find("Panel/Deep")->gameObject());
    EXPECT_EQ(p->peer.Get(), ProbeAt(main, "Row1/Label"));
    ASSERT_EQ(p->peers.size(), 2u);
    // The same Ref type accepts a path to the instance's root, "Row1", and one to a child within
    // it, "Row2/Label". The loader turns the object found into its TplProbe, so the object must
    // have one.
    EXPECT_EQ(p->peers[0].Get(), ProbeAt(main, "Row1"));
    EXPECT_EQ(p->peers[1].Get(), ProbeAt(main, "Row2/Label"));
    ASSERT_EQ(p->objects.size(), 2u);
    EXPECT_EQ(p->objects[0].Get(), main);
    EXPECT_EQ(p->objects[1].Get(), panel);

    // Awake ran once everything was set.
    EXPECT_TRUE(p->awoke);
    // Awake copies what it sees at that moment. This flag would be false if Awake ran before
    // references were resolved, even though target looks right by the time the test reads it.
    EXPECT_TRUE(p->awakeSawTarget);
    EXPECT_EQ(p->awakeLabel, "main");

    // Inactive object and disabled behaviour.
    EXPECT_FALSE(panel->activeSelf());
    TplProbe* pp = panel->GetComponent<TplProbe>();
    ASSERT_NE(pp, nullptr);
    EXPECT_FALSE(pp->enabled());
    // The probe exists and can be found, but its Awake has been held back, because the object is
    // inactive and the component disabled.
    EXPECT_FALSE(pp->awoke);

    // Rect transform.
    auto* pr = dynamic_cast<RectTransform*>(panel->transform());
    // The cast succeeds only if the "rect" key gave Panel a RectTransform in place of a plain
    // Transform.
    ASSERT_NE(pr, nullptr);
    // The JSON scale has two numbers, so x and y become 0.5 and z stays 1.
    EXPECT_EQ(pr->localScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(pr->anchorMin(), Vec2(0, 0));
    EXPECT_EQ(pr->anchorMax(), Vec2(1, 1));
    EXPECT_EQ(pr->pivot(), Vec2(0, 1));
    EXPECT_EQ(pr->anchoredPosition(), Vec2(10, -20));
    EXPECT_EQ(pr->sizeDelta(), Vec2(-40, -40));
    EXPECT_EQ(panel->transform()->childCount(), 1);

    // Nested instances: renamed, own references, overrides and rect overrides on top of the template.
    TplProbe* row1 = ProbeAt(main, "Row1");
    TplProbe* row2 = ProbeAt(main, "Row2");
    ASSERT_NE(row1, nullptr);
    ASSERT_NE(row2, nullptr);
    // Both rows come from the same text "Label", so this fails if references were resolved against
    // the outer template or shared between instances.
    EXPECT_EQ(row1->target.Get(), main->transform()->Find("Row1/Label")->gameObject());
    EXPECT_EQ(row2->target.Get(), main->transform()->Find("Row2/Label")->gameObject());
    EXPECT_EQ(ProbeAt(main, "Row1/Label")->label, "first");
    // Row2 has no overrides. Its label shows that the change made for Row1 was applied to that
    // instance alone and not to the loaded template.
    EXPECT_EQ(ProbeAt(main, "Row2/Label")->label, "default");
    EXPECT_FALSE(row2->gameObject()->activeSelf());
    auto* r1 = dynamic_cast<RectTransform*>(row1->transform());
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->anchoredPosition(), Vec2(0, -50));
    // A rect override merges key by key: Row1 supplies only anchoredPosition, so the size of 100
    // by 40 survives from Row. Replacing the whole block would lose it.
    EXPECT_EQ(r1->sizeDelta(), Vec2(100, 40)); // from the nested template
}

TEST_F(TemplateLoaderTest, InstantiatingTwiceGivesIndependentCopies) {
    content->Write("W/Row.prefab", kRow);
    std::string addr = content->Write("V/Main.prefab", kMain);
    GameObject* a = TemplateLoader::Instantiate(addr);
    // The second call uses the same address, so anything kept from the first load must not tie the
    // two trees together.
    GameObject* b = TemplateLoader::Instantiate(addr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    TplProbe* pa = a->GetComponent<TplProbe>();
    TplProbe* pb = b->GetComponent<TplProbe>();
    EXPECT_EQ(pa->target.Get(), a->transform()->Find("Panel/Deep")->gameObject());
    EXPECT_EQ(pb->target.Get(), b->transform()->Find("Panel/Deep")->gameObject());
    // Two edits probe for sharing at both levels, in the template's own fields and in an
    // overridden field of a nested instance.
    pa->label = "changed";
    ProbeAt(a, "Row1/Label")->label = "changed too";
    EXPECT_EQ(pb->label, "main");
    EXPECT_EQ(ProbeAt(b, "Row1/Label")->label, "first");
    // Destroying the first copy at once turns any reference from b into a's tree into a dead one,
    // which the two checks below would catch.
    Object::DestroyImmediate(a);
    EXPECT_TRUE(pb->target);
    EXPECT_EQ(pb->peer.Get(), ProbeAt(b, "Row1/Label"));
}

// Misspelt names are tolerated at two levels, a key of the object and a field of the component.
// They give warnings and a non-null result, whereas a wrong value for a known field is an error
// and gives null.
TEST_F(TemplateLoaderTest, UnknownFieldsAndKeysWarnButStillBuild) {
    LogCapture log;
    // This entry point takes the JSON itself, so no file is written; the second argument is the
    // name under which messages report it.
    GameObject* go = TemplateLoader::InstantiateText(
        R"({"objects": [{"name": "A", "colour": 1, "components": [{"type": "TplProbe", "fields": {"lable": "x"}}]}]})",
        "Assets/T/warn.prefab");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Template Assets/T/warn.prefab: A: unknown key \"colour\" ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Template Assets/T/warn.prefab: A: TplProbe: unknown field \"lable\" ignored"));
}

TEST_F(TemplateLoaderTest, ATemplateWithErrorsGivesNullLogsTheCauseAndLeavesNothingBehind) {
    // This file really exists outside the content root. The case with "Assets/../secret.wav" is
    // therefore refused for its address and cannot pass merely because nothing was found there.
    content->WriteOutside("secret.wav", "RIFF");
    // One failing load. The files map may hold several templates, for the cases where one includes
    // another, or be empty when the file itself is to be absent.
    struct Case {
        const char* what;
        std::map<std::string, std::string> files; // relative path -> text
        std::string open;                         // the file to instantiate
        std::string expected;                     // part of an error line
    };
    // Wraps the body as the children of an object called Root, which is why expected paths start
    // with "Root/". The body may be several objects separated by commas, as in the case with C and
    // D.
    auto one = [](const std::string& body) {
        return R"({"objects": [{"name": "Root", "children": [)" + body + "]}]}";
    };
    // Expected texts are only parts of a log line, but they pin down who is blamed. A fault inside
    // a nested template names the nested file and its own path, while a bad override is charged to
    // the including file. An instance without a name keeps the template's, hence "Root/B". In the
    // case with C and D, "." is the template's root and not D, so it fails because Root has no
    // probe, while C's own reference "C" resolves.
    const Case cases[] = {
        {"bad JSON",
         {{"E/a.prefab", R"({"objects": [{"name": "A",}]})"}},
         "E/a.prefab",
         "Template Assets/E/a.prefab: not valid JSON"},
        {"no objects", {{"E/a.prefab", "{}"}}, "E/a.prefab", "needs an \"objects\" array"},
        {"two roots",
         {{"E/a.prefab", R"({"objects": [{"name": "A"}, {"name": "B"}]})"}},
         "E/a.prefab",
         "exactly one root object"},
        {"unknown component",
         {{"E/a.prefab", one(R"({"name": "Child", "components": [{"type": "Nope"}]})")}},
         "E/a.prefab",
         "Template Assets/E/a.prefab: Root/Child: unknown component type \"Nope\""},
        {"wrong field type",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"count": "three"}}]})")}},
         "E/a.prefab",
         "Root/C: TplProbe.count: expected an integer, found a string"},
        {"bad colour",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"color": "#12345"}}]})")}},
         "E/a.prefab",
         "TplProbe.color: expected a colour"},
        {"bad enum",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"mode": "Slowest"}}]})")}},
         "E/a.prefab",
         "TplProbe.mode: \"Slowest\" is not one of Slow, Fast"},
        {"bad reference",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"target": "Nowhere"}}]})")}},
         "E/a.prefab",
         "Root/C: TplProbe.target: reference \"Nowhere\" names no object of this template"},
        {"reference lacks component",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"peer": "C"}}]}, {"name": "D", "components": [{"type": "TplProbe", "fields": {"peer": "."}}]})")}},
         "E/a.prefab",
         "Root/D: TplProbe.peer: reference \".\" has no TplProbe component"},
        {"missing asset",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"clip": "Assets/Audio/none.wav"}}]})")}},
         "E/a.prefab",
         "TplProbe.clip: missing asset \"Assets/Audio/none.wav\""},
        {"missing sprite",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"sprite": "Assets/UI/none.png"}}]})")}},
         "E/a.prefab",
         "TplProbe.sprite: missing asset \"Assets/UI/none.png\""},
        {"missing sprite in a list",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"sprites": ["Assets/UI/coin.png", "Assets/UI/gone.png"]}}]})")}},
         "E/a.prefab",
         "TplProbe.sprites: missing asset \"Assets/UI/gone.png\""},
        {"asset path escaping root",
         {{"E/a.prefab",
           one(R"({"name": "C", "components": [{"type": "TplProbe", "fields": {"clip": "Assets/../secret.wav"}}]})")}},
         "E/a.prefab",
         "TplProbe.clip: bad asset address \"Assets/../secret.wav\""},
        {"missing nested template",
         {{"E/a.prefab", one(R"({"template": "Assets/E/none.prefab"})")}},
         "E/a.prefab",
         "Root: missing template \"Assets/E/none.prefab\""},
        {"nested path escaping root",
         {{"E/a.prefab", one(R"({"template": "Assets/../secret.prefab"})")}},
         "E/a.prefab",
         "bad template address \"Assets/../secret.prefab\""},
        {"template including itself",
         {{"E/a.prefab", one(R"({"template": "Assets/E/b.prefab"})")},
          {"E/b.prefab", one(R"({"template": "Assets/E/a.prefab"})")}},
         "E/a.prefab",
         "includes itself (Assets/E/a.prefab -> Assets/E/b.prefab -> Assets/E/a.prefab)"},
        {"error inside a nested template",
         {{"E/a.prefab", one(R"({"template": "Assets/E/b.prefab"})")},
          {"E/b.prefab", one(R"({"name": "X", "components": [{"type": "Nope"}]})")}},
         "E/a.prefab",
         "Template Assets/E/b.prefab: Root/X: unknown component type \"Nope\""},
        {"transform and rect",
         {{"E/a.prefab", one(R"({"name": "C", "transform": {}, "rect": {}})")}},
         "E/a.prefab",
         "Root/C: an object has either \"transform\" or \"rect\", not both"},
        {"override of a missing child",
         {{"E/a.prefab",
           one(R"({"template": "Assets/E/b.prefab", "overrides": [{"path": "Nope", "type": "TplProbe"}]})")},
          {"E/b.prefab", R"({"objects": [{"name": "B"}]})"}},
         "E/a.prefab",
         "Root/B: override path \"Nope\" names no object of the instance"},
        {"missing file", {}, "E/none.prefab", "Assets: cannot load \"Assets/E/none.prefab\": no such asset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [rel, text] : c.files)
            content->Write(rel, text);
        // Both counts are taken after the files are written and right before the load, so only
        // what the load itself creates can change them.
        size_t liveBefore = Object::LiveCount();
        int rootsBefore = SceneManager::GetActiveScene()->rootCount();
        // A new capture for each case keeps an earlier case's error from satisfying this one.
        LogCapture log;
        GameObject* go = TemplateLoader::Instantiate("Assets/" + c.open);
        EXPECT_EQ(go, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << "log lacks: " << c.expected;
        // No frame runs between the two counts, so a half-built tree has to be torn down within
        // the failing call and not left for the end of a frame.
        EXPECT_EQ(Object::LiveCount(), liveBefore);
        EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), rootsBefore);
        // Cases reuse addresses such as E/a.prefab with different text. The cache is emptied so
        // that nothing kept from this case answers for the next.
        AssetDatabase::ClearCache();
    }
}

TEST_F(TemplateLoaderTest, LoadsASceneAdditivelyOrAlone) {
    // A scene may have several roots, so reference paths begin with a root's name: "Items/Key"
    // crosses from Map into the tree of another root that is listed after it.
    std::string addr = content->Write("Levels/l01_test.scene", R"({"objects": [
      {"name": "Map", "components": [{"type": "TplProbe", "fields": {"target": "Items/Key", "peers": ["Items/Key"]}}]},
      {"name": "Items", "children": [{"name": "Key", "components": [{"type": "TplProbe"}]}]}]})");
    Scene* main = SceneManager::GetActiveScene();
    // Keep gives the first scene exactly one root. The count is checked again after the additive
    // load and would grow if the loaded roots had landed in the active scene.
    GameObject::Create("Keep");
    Scene* s = SceneLoader::LoadScene(addr, LoadSceneMode::Additive);
    ASSERT_NE(s, nullptr);
    // The scene is named after its file, without folder or extension.
    EXPECT_EQ(s->name(), "l01_test");
    EXPECT_EQ(SceneManager::GetSceneByName("l01_test"), s);
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    auto roots = s->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "Map");
    EXPECT_EQ(roots[1]->name, "Items");
    TplProbe* map = roots[0]->GetComponent<TplProbe>();
    GameObject* key = roots[1]->transform()->Find("Key")->gameObject();
    EXPECT_EQ(map->target.Get(), key);
    ASSERT_EQ(map->peers.size(), 1u);
    EXPECT_EQ(map->peers[0].Get(), key->GetComponent<TplProbe>());
    EXPECT_TRUE(map->awoke);
    EXPECT_TRUE(map->awakeSawTarget);
    EXPECT_EQ(key->scene(), s);
    EXPECT_EQ(main->rootCount(), 1);

    // Loading alone removes both the first scene and the additive copy of the same name, leaving a
    // count of 1. Neither main nor s is used after this point.
    Scene* alone = SceneLoader::LoadScene(addr, LoadSceneMode::Single);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), alone);
}

TEST_F(TemplateLoaderTest, LoadsASceneAsTheNextFrameCompletes) {
    std::string addr = content->Write("Levels/l02_async.scene", R"({"objects": [{"name": "Map"}]})");
    // The call only starts the load. Until frames run, the task is pending and the scene cannot be
    // found by name, so callers must not expect it straight away.
    auto task = SceneLoader::LoadSceneAsync(addr, LoadSceneMode::Additive);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(SceneManager::GetSceneByName("l02_async"), nullptr);
    Engine::Instance().Run(2);
    ASSERT_TRUE(task.IsCompleted());
    Scene* s = task.GetResult();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, SceneManager::GetSceneByName("l02_async"));
    // A failed asynchronous load completes normally with a null scene. GetResult does not throw,
    // so callers have to test the pointer.
    auto failed = SceneLoader::LoadSceneAsync("Assets/Levels/none.scene", LoadSceneMode::Additive);
    Engine::Instance().Run(2);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_EQ(failed.GetResult(), nullptr);
}

TEST_F(TemplateLoaderTest, ASceneWithErrorsLoadsNothing) {
    // The file has no Items object at all, so the reference is the only thing wrong, and it is
    // found after Map could already have been built.
    std::string addr = content->Write("Levels/bad.scene", R"({"objects": [
      {"name": "Map", "components": [{"type": "TplProbe", "fields": {"target": "Items/Nope"}}]}]})");
    int before = SceneManager::sceneCount();
    LogCapture log;
    EXPECT_EQ(SceneLoader::LoadScene(addr, LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), before);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Assets/Levels/bad.scene: Map: TplProbe.target: "
                                              "reference \"Items/Nope\" names no object of this scene"));
    // Two error lines are expected: the cause with its object path, and then the consequence for
    // the scene as a whole.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the scene was not loaded"));
}

} // namespace
