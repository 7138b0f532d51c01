#include "content/MainCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace content {

void BuildMainCamera() {
  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.setTag("MainCamera");
  cameraObject.transform().setPosition({0, 20, -20});
  cameraObject.transform().setEulerAngles({45, 0, 0});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 60;
  camera.backgroundColor = engine::Color::FromBytes(150, 196, 232);
}

}  // namespace content
