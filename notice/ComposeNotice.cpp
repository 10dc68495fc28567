#include "ComposeNotice.h"

#include <cstring>
#include <string_view>

#include "DebugLog.h"
#include "GameAddresses.h"
#include "GameRoutines.h"
#include "LogTexts.h"
#include "MessageDraw.h"
#include "NoticeText.h"
#include "Settings.h"

namespace {

// A form identifier is always shown as eight digits.
constexpr std::size_t FormIdDigits = 8;

// Eight upper-case hexadecimal digits and the terminating zero, with room to spare.
struct FormIdText {
    char digits[12];
};

// The digits, whose number is known: no need to look for the zero behind them.
std::string_view DigitsOf(const FormIdText& text) {
    return {text.digits, FormIdDigits};
}

// The identifier as "%08I32X" prints it: all eight digits, zeros in front, and the zero behind
// them. Written out here: the runtime's formatter, called twice for every notice, cost more than
// all the rest of composing it. The bytes behind the zero are never read, so they are not filled.
FormIdText FormatFormId(std::uint32_t formId) {
    FormIdText text;
    for (std::size_t i = FormIdDigits; i-- > 0;) {
        text.digits[i] = "0123456789ABCDEF"[formId & 0xF];
        formId >>= 4;
    }
    text.digits[FormIdDigits] = '\0';
    return text;
}

std::string_view ChooseTemplate() {
    if (Settings.PickRandomMessage && !MessagePool.empty()) {
        return MessagePool[NextMessageDraw() % static_cast<std::uint32_t>(MessagePool.size())];
    }
    return Settings.Message;
}

const char* ItemName(const GameForm* item) {
    const auto* component = static_cast<const FullNameComponent*>(
        GameDynamicCast(item, TypeDescriptorAt(GameAddress::FormDescriptor),
                        TypeDescriptorAt(GameAddress::FullNameComponentDescriptor)));
    if (!component) {
        return "(item)";
    }
    return component->name ? component->name : "";
}

// The template with the item's and the quest's values in it, written into notice; nothing when
// memory ran out.
std::optional<std::size_t> ExpandNotice(const GameForm& item, const GameQuest& quest, char* notice,
                                        std::size_t limit) {
    const std::string_view templateText = ChooseTemplate();

    const FormIdText itemFormId = FormatFormId(item.formId);
    const FormIdText questFormId = FormatFormId(quest.form.formId);
    const char* editorId = quest.editorId ? quest.editorId : "";
    const char* questName = (quest.name && quest.name[0]) ? quest.name : editorId;
    const char* itemName = ItemName(&item);

    if (Settings.DetailedLog) {
        LogMessage(LogText::NoticeDetail, itemFormId.digits, itemName, questFormId.digits, editorId,
                   questName);
    }
    return ExpandTemplate(
        templateText, {itemName, DigitsOf(itemFormId), questName, DigitsOf(questFormId), editorId},
        notice, limit);
}

} // namespace

bool ComposeNotice(const GameForm* item, const GameQuest* quest, char* notice, std::size_t limit) {
    std::size_t written;
    if (!item || !quest) {
        const std::string_view fallback = Settings.FallbackMessage;
        written = fallback.size() < limit ? fallback.size() : limit;
        std::memcpy(notice, fallback.data(), written);
    } else {
        const std::optional<std::size_t> expanded = ExpandNotice(*item, *quest, notice, limit);
        if (!expanded) {
            return false;
        }
        written = *expanded;
    }
    // The zero behind a shorter text; the game reads no further.
    if (written < limit) {
        notice[written] = '\0';
    }
    return true;
}
