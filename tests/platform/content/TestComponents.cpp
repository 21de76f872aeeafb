/*
 * Describes the test components to the content library, so that data files can name their fields,
 * methods and enum values. Registration has to come before a content folder is opened, as the
 * fixture does; the collider maker is handed to the library afterwards and called for map shapes.
 */
#include "TestComponents.h"

namespace test {

void Stats::Describe(bs::content::TypeBuilder<Stats>& d) {
  d.Field("hp", &Stats::hp).Field("armor", &Stats::armor).Field("drops", &Stats::drops);
}

// The strings are the keys used in data files, and their order shows in the unknown-field message,
// which lists count first. Sprite and Clip hold strings too, but their values are checked against
// the content folder.
void Probe::Describe(bs::content::TypeBuilder<Probe>& d) {
  d.Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("on", &Probe::on)
      .Field("label", &Probe::label)
      .Field("mode", &Probe::mode)
      .Field("direction", &Probe::direction)
      .Field("offset", &Probe::offset)
      .Field("tint", &Probe::tint)
      .Field("target", &Probe::target)
      .Field("buddy", &Probe::buddy)
      .Field("spawn", &Probe::spawn)
      .Sprite("sprite", &Probe::sprite)
      .Clip("clip", &Probe::clip)
      .Field("weights", &Probe::weights)
      .Field("targets", &Probe::targets)
      .Field("stats", &Probe::stats)
      .Field("waves", &Probe::waves)
      .Field("onHit", &Probe::onHit)
      .Field("secret", &Probe::secret_);
  d.Method("Ping", &Probe::Ping).Method("Add", &Probe::Add).Method("Say", &Probe::Say);
}

// Runs in the fixture's SetUp for each test, so registering the same names again in one process
// has to work.
void RegisterTestComponents() {
  bs::content::DescribeEnum<Mode>("Mode", {{"Idle", Mode::Idle}, {"Patrol", Mode::Patrol}, {"Chase", Mode::Chase}});
  bs::content::RegisterComponent<Probe>("Probe");
  bs::content::RegisterComponent<Marker>("Marker", [](auto& d) {
    d.Field("note", &Marker::note).Property("width", &Marker::width, &Marker::SetWidth);
    // Marker hands out a plain pointer while the loader works with references, so the two lambdas
    // convert each way. The word template is needed because the type of d is deduced.
    d.template Accessor<bs::Ref<Probe>>(
        "partner", [](const Marker& m) { return bs::Ref<Probe>(m.partner()); },
        [](Marker& m, bs::Ref<Probe> p) { m.SetPartner(p.get()); });
  });
  bs::content::RegisterComponent<Keeper>("Keeper", [](auto& d) {
    // An empty string means the check passed; other text is the complaint.
    d.Field("key", &Keeper::key).Check([](const Keeper& k) { return k.key ? std::string() : "key names no object"; });
  });
  bs::content::RegisterComponent<TestCollider>("TestCollider",
                                               [](auto& d) { d.Field("isTrigger", &TestCollider::isTrigger); });
}

// Only the shape is set here; isTrigger comes from the map's properties. The error text is left
// unnamed because this maker reports no failure.
bs::Component* MakeTestCollider(bs::GameObject& object, const bs::content::MapShape& shape, std::string&) {
  auto& collider = object.AddComponent<TestCollider>();
  collider.shape = shape;
  return &collider;
}

}  // namespace test
