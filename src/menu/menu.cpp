// pzMenu and pzMenuItem: row layout, hit testing, drawing and the mouse hook.
#include "menu/menu.h"

#include <cstdint>

#include "textcolour/integers.h"
#include "textcolour/text.h"

namespace {

// The shadow copy of the hovered row sits this far right and down.
constexpr float kHoverShadowOffset = 3.0f;

}  // namespace

pzMenuItem& pzMenuItem::Init(const std::string& text) {
  _text = text;
  return *this;
}

int pzMenuItem::SetText(const std::string& text) {
  _text = text;
  return 0;
}

int pzMenu::Initialise(MenuCallback callback, const std::shared_ptr<void>& context) {
  Enable();
  SetContext(context);
  SetCallback(callback);
  return 0;
}

int pzMenu::Enable() {
  if (_Enabled != 0) return 0;  // a second registration would deliver every event twice
  const std::shared_ptr<pzMenu> self = weak_from_this().lock();
  if (!self) return 0;
  _Enabled = 1;
  AddHook(EmitEventHook, &pzMenu::InputHook, self, 0);
  return 0;
}

int pzMenu::Disable() {
  _Enabled = 0;
  // The registration's context is this menu; RemoveHook compares contexts by address and ignores a pair
  // it does not find, so a disabled menu leaves the other registrations alone.
  const std::shared_ptr<void> self(weak_from_this().lock());
  if (self) RemoveHook(EmitEventHook, &pzMenu::InputHook, self);
  return 0;
}

int pzMenu::RowHeight() const {
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  GetScale(scaleX, scaleY);
  const float fontHeight = static_cast<float>(TextHeight("|")) * scaleY;
  return TruncateChecked(fontHeight + static_cast<float>(_Spacing)).value_or(0);
}

int pzMenu::Render() const {
  const int rowH = RowHeight();
  const int top = TruncateChecked(_y).value_or(0);
  // Wide arithmetic: a large spacing must not overflow the row positions.
  int64_t rowY = top;
  SetBlend(ALPHABLEND);
  int index = 0;
  for (const MenuItem& item : _Items) {
    const int shadow = index == _HoverItem ? 1 : 0;
    DrawRow(item->GetText(), static_cast<float>(rowY), shadow);
    rowY += rowH;
    ++index;
  }
  return 0;
}

void pzMenu::DrawRow(const std::string& text, float y, int shadow) const {
  // A row that would reach past its room with its shadow copy is drawn narrower, from the same left edge.
  const auto width = static_cast<float>(TextWidth(text));
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  GetScale(scaleX, scaleY);
  const float room = static_cast<float>(_Room) - kHoverShadowOffset;
  if (_Room <= 0 || width * scaleX <= room || width <= 0.0f || room <= 0.0f) {
    DrawTextShadow(text, _x, y, kHoverShadowOffset, kHoverShadowOffset, shadow);
    return;
  }
  SetScale(room / width, scaleY);
  DrawTextShadow(text, _x, y, kHoverShadowOffset, kHoverShadowOffset, shadow);
  SetScale(scaleX, scaleY);
}

int pzMenu::AddItem(const std::string& text) {
  auto item = std::make_shared<pzMenuItem>();
  item->Init(text);
  _Items.push_back(std::move(item));
  return 0;
}

int pzMenu::ChangeItem(int index, const std::string& text) {
  if (const MenuItem item = GetItem(index)) item->SetText(text);
  return 0;
}

int pzMenu::GetMouseIndex(int x, int y) const {
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  if (px < _x || py < _y) return -1;
  const int rowH = RowHeight();
  if (rowH <= 0) return -1;  // rows without height cannot be hit
  const auto count = static_cast<int64_t>(_Items.size());
  if (py > _y + static_cast<float>(int64_t{rowH} * count)) return -1;

  // The sensitive area is as wide as the widest row; on equal widths the earlier row stays the widest.
  int widest = TextWidth("");
  for (const MenuItem& item : _Items) {
    const int width = TextWidth(item->GetText());
    if (width > widest) widest = width;
  }
  if (px > _x + static_cast<float>(widest)) return -1;

  const auto offset = TruncateChecked(py - _y);
  if (!offset) return -1;
  const int64_t index = *offset / rowH;
  return index >= 0 && index < count ? static_cast<int>(index) : -1;
}

int pzMenu::TestInput(int /*eventId*/, int button, int x, int y) {
  return PressRow(GetMouseIndex(x, y), button);
}

int pzMenu::PressRow(int index, int button) {
  if (index < 0 || static_cast<size_t>(index) >= _Items.size() || _Callback == nullptr) return 0;
  const std::shared_ptr<void> context = _context.lock();
  // An owner that has gone cannot be told about the press; its callback would get no context to act on.
  if (hasContext_ && !context) return 0;
  // The callback may disable this menu and drop the owner's reference to it: keep it alive until it returns.
  const std::shared_ptr<pzMenu> self = weak_from_this().lock();
  const std::string text = GetText(index);  // a copy: the callback may change the row
  _Callback(index, text, button, self, context);
  return 0;
}

int pzMenu::MouseMove(int x, int y) {
  _HoverItem = GetMouseIndex(x, y);
  return 0;
}

int pzMenu::KeyDown(int key) {
  switch (key) {
    case KEY_DOWN:
      StepHighlight(1);
      break;
    case KEY_UP:
      StepHighlight(-1);
      break;
    case KEY_RETURN:
    case KEY_SPACE:
      PressRow(_HoverItem, MOUSE_LEFT);
      break;
    case KEY_RIGHT:
      PressRow(_HoverItem, MENU_KEY_RIGHT);
      break;
    case KEY_LEFT:
      PressRow(_HoverItem, MENU_KEY_LEFT);
      break;
    default:
      break;
  }
  return 0;
}

void pzMenu::StepHighlight(int step) {
  const auto count = static_cast<int>(_Items.size());
  int index = _HoverItem;
  // An empty row is a gap between groups of rows, nothing to press: the highlight passes over it.
  for (int tried = 0; tried < count; ++tried) {
    if (index < 0 || index >= count) {
      index = step > 0 ? 0 : count - 1;
    } else {
      index = (index + step + count) % count;
    }
    if (!_Items[static_cast<size_t>(index)]->GetText().empty()) {
      _HoverItem = index;
      return;
    }
  }
}

std::shared_ptr<TEvent> pzMenu::InputHook(int /*hookId*/, std::shared_ptr<TEvent> data,
                                          const std::shared_ptr<void>& context) {
  if (!data || !context) return data;
  // A copy, so that the menu outlives its own removal from the hook during the callback.
  const auto menu = std::static_pointer_cast<pzMenu>(context);
  switch (data->id) {
    case EVENT_MOUSEDOWN:
      menu->TestInput(data->id, data->data, data->x, data->y);
      break;
    case EVENT_MOUSEMOVE:
      menu->MouseMove(data->x, data->y);
      break;
    case EVENT_KEYDOWN:
      menu->KeyDown(data->data);
      break;
    default:
      break;
  }
  return data;
}

int pzMenu::SetCallback(MenuCallback callback) {
  _Callback = callback;
  return 0;
}

int pzMenu::SetContext(const std::shared_ptr<void>& context) {
  _context = context;
  hasContext_ = context != nullptr;
  return 0;
}

int pzMenu::SetPosition(float x, float y) {
  _x = x;
  _y = y;
  return 0;
}

int pzMenu::SetSpacing(int spacing) {
  _Spacing = spacing;
  return 0;
}

int pzMenu::SetRoom(int room) {
  _Room = room;
  return 0;
}

MenuItem pzMenu::GetItem(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _Items.size()) return nullptr;
  return _Items[static_cast<size_t>(index)];
}

std::string pzMenu::GetText(int index) const {
  const MenuItem item = GetItem(index);
  return item ? item->GetText() : std::string();
}
