#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// Every camera made and not yet destroyed, in the order they were made. The main camera is
// asked for every frame; walking this short list instead of every component of the scene keeps
// that cheap.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { LiveCameras().push_back(this); }

Camera::~Camera() {
  std::vector<Camera*>& cameras = LiveCameras();
  cameras.erase(std::find(cameras.begin(), cameras.end(), this));
}

Camera* Camera::main() {
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  for (Camera* c : LiveCameras()) {
    if (c->isActiveAndEnabled() && &c->gameObject().scene() == scene && c->gameObject().CompareTag("MainCamera"))
      return c;
  }
  return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = transform();
  Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * local.z;
  float halfWidth = halfHeight * aspect();
  float ndcX = halfWidth != 0 ? local.x / halfWidth : 0.0f;
  float ndcY = halfHeight != 0 ? local.y / halfHeight : 0.0f;
  return {(ndcX + 1) * 0.5f * static_cast<float>(Screen::width()), (ndcY + 1) * 0.5f * static_cast<float>(Screen::height()),
          local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform& t = transform();
  float ndcX = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
  float ndcY = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * screen.z;
  float halfWidth = halfHeight * aspect();
  Vector3 local{ndcX * halfWidth, ndcY * halfHeight, screen.z};
  return t.position() + t.rotation() * local;
}

}  // namespace engine
