/*
 * Holds the shared part of prop registrations: each template adds a base class's fields and wired
 * methods to the builder of a derived type. A registration calls the matching template and then
 * adds what is its own, as the moving platform does. T must derive from the base that the template
 * names.
 */
#pragma once

#include "platform/content/TypeBuilder.h"
#include "props/BarrelSFX.h"
#include "props/BaseBarrel.h"
#include "props/Boulder.h"
#include "props/HungObjectsBase.h"
#include "props/MovingObject.h"

// The fields and methods a base class gives every prop made from it, for the
// registrations of those props.
namespace KX {

template <class T>
void DescribeBarrel(bs::content::TypeBuilder<T>& d) {
  d.Field("_addforce", &BaseBarrel::_addforce).Method("Detach", &HungObjectsBase::Detach);
  d.Check([](const BaseBarrel& barrel) -> std::string {
    if (barrel.GetComponent<BarrelSFX>()) return "";
    return "no BarrelSFX on the barrel's object: it needs one for its rope and smash sounds";
  });
}

template <class T>
void DescribeBoulder(bs::content::TypeBuilder<T>& d) {
  // The side push goes through its getter and setter because Boulder keeps the field protected,
  // out of reach of a member pointer taken here.
  d.Field("_numberOfBounce", &Boulder::_numberOfBounce)
      .Field("_torqueForce", &Boulder::_torqueForce)
      .Property("_addforce", &Boulder::addforce, &Boulder::SetAddforce)
      .Method("Detach", &HungObjectsBase::Detach)
      .Method("Addtorque", &Boulder::Addtorque);
}

template <class T>
void DescribeMover(bs::content::TypeBuilder<T>& d) {
  // OnMove and OnStop are virtual, so these base pointers still reach an override such as the
  // platform's own OnMove.
  d.Field("_autoStart", &MovingObject::_autoStart)
      .Field("_autoStartWithBullet", &MovingObject::_autoStartWithBullet)
      .Field("_speed", &MovingObject::_speed)
      .Method("OnMove", &MovingObject::OnMove)
      .Method("OnStop", &MovingObject::OnStop)
      .Injected();
}

}  // namespace KX
