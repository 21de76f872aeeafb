/*
 * Takes a box through waiting and jittering until OnPunch ends that and shows the glove. Update
 * moves between the phases by two countdowns in seconds, shakeTimer and currentShakeDuration; the
 * punch then hands over to a routine that takes an empty punch back.
 */
#include "props/ShakingBoxingBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "props/BoxSFX.h"
#include "props/BoxingGlove.h"
#include "props/PropRegistration.h"

namespace KX {
namespace {
constexpr float kShortestWait = 0.5f, kLongestWait = 3.0f;  // s between shakes
}

void ShakingBoxingBox::DrawWait() { shakeTimer = bs::PlayRandom::Range(kShortestWait, kLongestWait); }

void ShakingBoxingBox::OnEnable() {
  originalPosition = transform().localPosition();
  DrawWait();
  _sfx = GetComponent<BoxSFX>();
}

// currentShakeDuration starts at 0, so the first wait ends in the last branch, which fills it and
// draws a second wait. With waits of 1 s and 2 s and the default 0.5 s, jitter starts about 3 s
// after enabling and lasts about five frames of 0.1 s.
void ShakingBoxingBox::Update() {
  if (_isPunched) return;
  const float dt = bs::Time::DeltaTime();
  if (shakeTimer > 0) {
    shakeTimer -= dt;
  } else if (currentShakeDuration > 0) {
    // Offset from the rest position, not the current one, so the jitter can't drift away.
    transform().SetLocalPosition(originalPosition + bs::PlayRandom::InsideUnitSphere() * shakeAmount);
    currentShakeDuration -= dt;
  } else {
    transform().SetLocalPosition(originalPosition);
    currentShakeDuration = shakeDuration;
    DrawWait();
  }
}

void ShakingBoxingBox::OnPunch() {
  if (_sfx) _sfx->PlayBoxingGloveMove();
  _isPunched = true;
  if (bs::GameObject* box = _box.get()) box->SetActive(true);
  StartRoutine(IEPunch());
}

// Hides _box if a glove is found with _enemyPunched still false; when no glove is found, _box
// stays shown.
bs::Routine ShakingBoxingBox::IEPunch() {
  co_await bs::Wait::Seconds(kPunchCheck);
  BoxingGlove* glove = gameObject().GetComponentInChildren<BoxingGlove>();
  if (glove && !glove->_enemyPunched)
    if (bs::GameObject* box = _box.get()) box->SetActive(false);
}

namespace {

// The punch shows _box and counts on a glove in it to reach the enemies.
std::string CheckGlove(const ShakingBoxingBox& box) {
  const bs::GameObject* glove = box._box.get();
  if (!glove) return "_box names no object: the punch has no glove to show";
  if (!glove->GetComponentInChildren<BoxingGlove>(true))
    return "_box '" + glove->name() + "' holds no BoxingGlove: the punch would reach no enemy";
  return "";
}

}  // namespace

KX_PROP_REGISTRATION(ShakingBoxingBox) {
  RegisterComponent<ShakingBoxingBox>("ShakingBoxingBox", [](TypeBuilder<ShakingBoxingBox>& d) {
    d.Field("shakeAmount", &ShakingBoxingBox::shakeAmount)
        .Field("shakeDuration", &ShakingBoxingBox::shakeDuration)
        .Field("_box", &ShakingBoxingBox::_box)
        .Method("OnPunch", &ShakingBoxingBox::OnPunch)
        .Check(CheckGlove);
  });
}

}  // namespace KX
