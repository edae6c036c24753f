// CCmdTarget: anything that handles commands by id. Handlers are entered into the object's
// command map (MapCommand / MapCommandUI, the form the message maps take here); OnCmdMsg looks
// them up and derived classes override it to route further (view, frame, application).
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <map>

class CCmdUI;
class CCmdTarget;

// Codes of OnCmdMsg: run the command, or ask its update handler for the item's state.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg instead of running the handler: who would handle the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Looks nID up in this object's map. CN_COMMAND runs the handler (or, with pHandlerInfo, only
    // names this object as the handler); CN_UPDATE_COMMAND_UI runs the update handler on pCmdUI.
    // Returns TRUE when an entry was found.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    // Enters the handler of command nID (a later entry for the same id replaces the earlier).
    void MapCommand(UINT nID, std::function<void()> handler);
    // Enters the update handler that sets nID's enabled, ticked or text state.
    void MapCommandUI(UINT nID, std::function<void(CCmdUI*)> handler);

    template <class T> void MapCommand(UINT nID, void (T::*handler)())
    {
        MapCommand(nID, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T> void MapCommandUI(UINT nID, void (T::*handler)(CCmdUI*))
    {
        MapCommandUI(nID, [this, handler](CCmdUI* p) { (static_cast<T*>(this)->*handler)(p); });
    }

private:
    std::map<UINT, std::function<void()>> m_commands;
    std::map<UINT, std::function<void(CCmdUI*)>> m_updates;
};
