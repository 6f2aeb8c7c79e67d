#include "framework/ActionList.h"

#include <algorithm>

namespace fw {

Action::~Action()
{
    // Copy first: a client forgetting the action removes itself from the list.
    const std::vector<ActionClient*> clients = clients_;
    for (ActionClient* client : clients)
        client->ActionDestroyed(*this);
}

void Action::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Changed();
}

void Action::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    Changed();
}

void Action::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    Changed();
}

void Action::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Changed();
}

void Action::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Changed();
}

bool Action::Execute()
{
    if (!enabled_ || !OnExecute)
        return false;
    OnExecute();
    return true;
}

void Action::AddClient(ActionClient* client)
{
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void Action::RemoveClient(ActionClient* client) { std::erase(clients_, client); }

void Action::Changed()
{
    const std::vector<ActionClient*> clients = clients_;
    for (ActionClient* client : clients)
        client->ActionChanged(*this);
}

Action& ActionList::Add(const std::string& name)
{
    actions_.push_back(std::make_unique<Action>(name));
    return *actions_.back();
}

Action* ActionList::Find(const std::string& name) const
{
    for (const auto& action : actions_) {
        if (action->Name() == name)
            return action.get();
    }
    return nullptr;
}

} // namespace fw
