/*
 * Turns the first touch by a bullet, boulder or hung object into a pushed state. The collision
 * goes to Pushed, which swaps the picture, sets _buttonPushed and fires pushedEvent; from then on
 * the flag makes further collisions return at once. Start has to find the renderer before Show can
 * draw anything.
 */
#include "props/PushingButton.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {

void PushingButton::Start() {
  _sp = GetComponent<bs::SpriteRenderer>();
  Show(_unpushedButton);
  _boxCollider = GetComponent<bs::BoxCollider2D>();
}

void PushingButton::Show(const bs::Sprite* sprite) {
  if (_sp && sprite) _sp->sprite = sprite;
}

// The flag is set before the event fires, so a listener that reads buttonPushed() gets true. A
// direct call doesn't test the flag and fires the event again.
void PushingButton::Pushed() {
  Show(_pushedButton);
  _buttonPushed = true;
  if (pushedEvent.HasListeners()) pushedEvent.Invoke();
}

// Changes the picture alone: once set, _buttonPushed stays set and collisions are still ignored.
void PushingButton::Unpushed() { Show(_unpushedButton); }

void PushingButton::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (_buttonPushed || !collision.gameObject) return;
  bs::GameObject& other = *collision.gameObject;
  if (other.CompareTag(Tags::HungObject) || other.CompareTag(Tags::Boulder)) {
    Pushed();
    // Pushed for good: bodies roll on over it.
    if (_boxCollider) _boxCollider->SetIsTrigger(true);
  } else if (other.CompareTag(Tags::PlayerBullet)) {
    // The collider stays solid here, unlike after a boulder.
    Pushed();
    if (_destroybullet) other.SetActive(false);
  }
}

KX_PROP_REGISTRATION(PushingButton) {
  RegisterComponent<PushingButton>("PushingButton", [](TypeBuilder<PushingButton>& d) {
    d.Field("_unpushedButton", &PushingButton::_unpushedButton)
        .Field("_pushedButton", &PushingButton::_pushedButton)
        .Field("pushedEvent", &PushingButton::pushedEvent)
        .Field("_destroybullet", &PushingButton::_destroybullet)
        .Method("Pushed", &PushingButton::Pushed)
        .Method("Unpushed", &PushingButton::Unpushed)
        .Check([](const PushingButton& button) -> std::string {
          if (button.GetComponent<bs::BoxCollider2D>()) return "";
          return "no BoxCollider2D on the button's object: nothing could push it";
        });
  });
}

}  // namespace KX
