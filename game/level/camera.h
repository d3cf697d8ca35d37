// Viewpoints of the 3D view: the abstract camera the level viewer looks through, and the camera that
// looks out of an object's eyes.
#pragma once

#include "engine/math/vector3.h"
#include "engine/util/object_id.h"

#include <memory>

namespace korv {

class ObjectManager;

// Where the view is seen from and which way it looks; updated once before each frame is drawn.
class Camera {
public:
  virtual ~Camera() = default;

  // The point looked at.
  virtual Vector3d at() const = 0;
  virtual Vector3d eye() const = 0;
  virtual bool is_first_person() const = 0;
  // The direction looked in.
  virtual Vector3d look() const = 0;
  virtual Vector3d up() const = 0;
  virtual void update() = 0;
};

// Looks along an object's look direction from its eye, nine tenths of the way from the centre of its
// bounds to their top; z is up.
class FirstPersonCamera : public Camera {
public:
  FirstPersonCamera(ObjectID object, std::shared_ptr<ObjectManager> objectManager);

  Vector3d at() const override { return m_at; }
  Vector3d eye() const override { return m_eye; }
  bool is_first_person() const override { return true; }
  Vector3d look() const override { return m_look; }
  Vector3d up() const override { return Vector3d(0, 0, 1); }
  // Reads the object's position, look and bounds afresh; throws "Invalid object ID: " + id when the
  // object is gone, and "The object " + id + " has no Orientation component" (or Simulation) when
  // it cannot be seen through.
  void update() override;

private:
  ObjectID m_object;
  std::shared_ptr<ObjectManager> m_objectManager;
  Vector3d m_at, m_eye, m_look;
};

} // namespace korv
