#pragma once
// Actions: a command with its caption, hint, image, check and enabled state,
// shared by the menu items (and other clients) linked to it. A change of an
// action is passed on to its clients; executing it runs OnExecute.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Action;
class ImageList;

// Something that shows an action and follows its changes (a menu item, say).
class ActionClient {
public:
    virtual void ActionChanged(const Action& action) = 0;
    // The action is being destroyed; the client must forget it.
    virtual void ActionDestroyed(const Action& action) = 0;

protected:
    ~ActionClient() = default;
};

class Action {
public:
    explicit Action(std::string name) : name_(std::move(name)) {}
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    const std::string& Name() const { return name_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Runs OnExecute when the action is enabled; true when a handler ran.
    bool Execute();
    std::function<void()> OnExecute;

    void AddClient(ActionClient* client);
    void RemoveClient(ActionClient* client);

private:
    void Changed();

    std::string name_;
    std::string caption_;
    std::string hint_;
    int imageIndex_ = -1;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::vector<ActionClient*> clients_;
};

// The actions of a form, with the image list their image indices refer to.
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    ImageList* Images = nullptr;

    Action& Add(const std::string& name);
    Action* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<Action>>& Actions() const { return actions_; }

private:
    std::vector<std::unique_ptr<Action>> actions_;
};

} // namespace fw
