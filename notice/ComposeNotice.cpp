#include "ComposeNotice.h"

#include <string_view>

#include "DebugLog.h"
#include "FormatText.h"
#include "GameAddresses.h"
#include "GameRoutines.h"
#include "MessageDraw.h"
#include "NoticeText.h"
#include "Settings.h"

namespace {

// Eight upper-case hexadecimal digits and the terminating zero, with room to spare.
struct FormIdText {
    char digits[12];
};

FormIdText FormatFormId(std::uint32_t formId) {
    FormIdText text;
    FormatText(text.digits, sizeof text.digits, "%08I32X", formId);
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

} // namespace

std::string ComposeNotice(const GameForm* item, const GameQuest* quest) {
    if (!item || !quest) {
        return Settings.FallbackMessage;
    }
    const std::string_view templateText = ChooseTemplate();

    const FormIdText itemFormId = FormatFormId(item->formId);
    const FormIdText questFormId = FormatFormId(quest->form.formId);
    const char* editorId = quest->editorId ? quest->editorId : "";
    const char* questName = (quest->name && quest->name[0]) ? quest->name : editorId;
    const char* itemName = ItemName(item);

    if (Settings.DetailedLog) {
        LogMessage("Item: %s '%s'  Quest: %s %s '%s'", itemFormId.digits, itemName,
                   questFormId.digits, editorId, questName);
    }
    return ExpandTemplate(templateText,
                          {itemName, itemFormId.digits, questName, questFormId.digits, editorId});
}
