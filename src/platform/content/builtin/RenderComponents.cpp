/*
 * Lists the data fields and callable methods of the drawing components: camera, sprites, lines,
 * trails, particles, animation and timed lifetime. The members are bound with Field, not Property,
 * so the loader writes into the component's storage and no setter runs when a value arrives. A
 * component therefore has to read the member itself to notice the new value. The strings are the
 * keys used in data, so renaming one breaks the content that uses it, while the C++ member can be
 * renamed freely.
 */
#include "platform/content/AnimationFiles.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Lifetime.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace bs::content {

void RegisterRenderComponents() {
  RegisterComponent<Lifetime>("Lifetime", [](TypeBuilder<Lifetime>& d) {
    d.Field("seconds", &Lifetime::seconds).Field("destroy", &Lifetime::destroy);
  });
  RegisterComponent<Camera>("Camera", [](TypeBuilder<Camera>& d) {
    d.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("backgroundColor", &Camera::backgroundColor);
  });
  RegisterComponent<SpriteRenderer>("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& d) {
    // The sprite member is a pointer, yet data gives a file path: the traits in AssetFields.h load
    // the sprite and store the pointer. The path must end in .svg or .png.
    d.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
  });
  RegisterComponent<LineRenderer>("LineRenderer", [](TypeBuilder<LineRenderer>& d) {
    d.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("sortingOrder", &LineRenderer::sortingOrder);
  });
  RegisterComponent<TrailRenderer>("TrailRenderer", [](TypeBuilder<TrailRenderer>& d) {
    d.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("sortingOrder", &TrailRenderer::sortingOrder);
    // Method makes the name available to calls wired in data; a member function left out here
    // can't be reached by such a call through this description.
    d.Method("Clear", &TrailRenderer::Clear);
  });
  RegisterComponent<ParticleSystem>("ParticleSystem", [](TypeBuilder<ParticleSystem>& d) {
    // Values are written one by one and are not compared with each other here, so keeping
    // startSpeedMin at or below startSpeedMax is up to the data.
    d.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sortingOrder", &ParticleSystem::sortingOrder);
    d.Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
  });
  RegisterComponent<Animator>("Animator", [](TypeBuilder<Animator>& d) {
    // The field type for controller is not in AssetFields.h, which covers sprites and clips;
    // AnimationFiles.h is included for animation data.
    d.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
  });
}

}  // namespace bs::content
