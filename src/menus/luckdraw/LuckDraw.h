#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace platform

namespace game {

class LuckDrawItem;

// The kinds of wheel; the game has one.
enum class LuckyDrawType : std::int32_t { Common = 0 };

// The prize wheel: a ring of slots over which a highlight runs. A spin draws the prize by weight
// and grants it at once, then the highlight speeds up, holds its top speed, slows down and creeps
// on to the drawn slot, which blinks and shows the reward panel. Between spins it idles.
// Speeds are in slots per second, accelerations in slots per second squared.
//
// Data: { "type": "LuckDraw", "_maxContainMaxSpeedTime": 3, "_maxRotateSpeed": 5,
//         "_minRotateSpeed": 1, "_normalRoteSpeed": 1, "_addRotateSpeed": 1, "_reduceRotateSpeed": 1 }
class LuckDraw : public platform::Component {
public:
    // --- widgets
    platform::Ref<platform::GameObject> _itemParent;                 // "ItemParent": the slots
    platform::Ref<platform::Button> _luckDrawStartBtn;               // "Button_LuckDraw": spins
    platform::Ref<platform::Text> _luckDrawBtnContentTxt;            // "Text_Content": the free-spin caption
    platform::Ref<platform::GameObject> _luckDrawBtnContentWatchImg; // "Image_Watch": the video mark
    LuckyDrawType _luckyDrawType = LuckyDrawType::Common;
    std::vector<platform::Ref<LuckDrawItem>> _luckDrawItemList; // the slots by itemIndex
    int _totalLuckDrawWeight = 0;
    int _chooseLuckDrawItemIndex = -1; // the slot drawn last

    // --- speed settings (scene-adjustable)
    float _maxContainMaxSpeedTime = 3.0f; // hold time at top speed, s
    float _maxRotateSpeed = 5.0f;
    float _minRotateSpeed = 1.0f;
    float _normalRoteSpeed = 1.0f; // idle speed and the speed a spin starts at
    float _addRotateSpeed = 1.0f;
    float _reduceRotateSpeed = 1.0f;

    // --- the run
    float _middleRotateSpeed = 0;                     // current speed
    float _middleSelectedIndex = 0;                   // fraction of a step travelled
    bool _isReduceRotateSpeed = false;                // slowing phase
    bool _isAddRotateSpeed = false;                   // accelerating phase
    bool _isNormalRotateSpeed = false;                // idle phase
    bool _isMaxRotateSpeed = false;                   // top speed reached
    bool _isMinRotateSpeed = false;                   // minimum speed reached
    int _currentSelectedIndex = 0;                    // highlighted slot
    double _middleContainMaxSpeedTime = 0;            // end of the hold, game time
    platform::Ref<LuckDrawItem> _currentluckDrawItem; // the drawn slot
    platform::Ref<LuckDrawItem> _lastSelecteditem;    // the slot highlighted last

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    void Awake() override;    // finds the widgets and the slots, wires the start button
    void OnEnable() override; // the start button's caption
    void Update() override;   // the spin

    // --- spinning
    // A free spin once per day of the month; otherwise a rewarded video buys one; "No Fill" when
    // there is none. Nothing while a spin runs.
    void OnClickStartLuckDrawBtn();
    void StartLuckDraw();
    // The idle phase: the highlight creeps on at normal speed, without ticks.
    void SetNormalRotateState();
    // Stores today's day of the month as the day of the last free spin.
    static void SetFreeLuckDrawDay();
    // The drawn slot's itemIndex: each slot not left out is drawn with drawWeight / total.
    // With nothing to draw (total 0) logs an error and gives 0.
    int GetLuckDrawItemIndex();
    // The sum of drawWeight over the slots the draw does not leave out.
    int GetTotalLuckDrawWeight();
    void AddCurrentIndex();
    // Moves the highlight from the slot highlighted last to the current one; `isCurrentIndex`:
    // the current one is the drawn prize.
    void UpdateSelectedItemState(bool isCurrentIndex, bool isPlayAudio);
    // Shows the free-spin caption when a free spin is left today, the video mark otherwise.
    void UpdateFreeLuckDrawBtnState();
    // Whether a spin runs (from the start button until the highlight stops).
    bool IsSpinning() const { return _isAddRotateSpeed || _isReduceRotateSpeed; }

private:
    // Moves the fraction of a step on by `distance`; on a whole step moves the highlight.
    void Advance(float distance, bool isPlayAudio);
};

} // namespace game
