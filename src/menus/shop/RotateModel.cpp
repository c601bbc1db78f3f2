#include "menus/shop/RotateModel.h"

#include "platform/object/Fields.h"

namespace game {

void RotateModel::Load(platform::Fields&) {}
void RotateModel::Awake() {}
void RotateModel::OnEnable() {}
void RotateModel::Update() {}
void RotateModel::OnDisable() {}
void RotateModel::SetTargetTransform(const std::string&) {}
void RotateModel::OnBeginDrag(platform::PointerEventData&) {}
void RotateModel::OnDrag(platform::PointerEventData&) {}
void RotateModel::OnEndDrag(platform::PointerEventData&) {}

} // namespace game
