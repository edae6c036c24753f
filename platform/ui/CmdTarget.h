// CCmdTarget: anything that handles commands by id. Handlers are entered into the object's
// command map (MapCommand / MapControl / MapCommandUI, the form the message maps take here);
// OnCmdMsg looks them up and derived classes override it to route further (view, frame,
// application). A command is keyed by its id and its notification code: menus, accelerators and
// button clicks carry code 0 (CN_COMMAND = BN_CLICKED), a control's other notifications their own
// code (EN_CHANGE, CBN_SELCHANGE ...), so a handler of one code never runs for another.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <map>
#include <utility>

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

    // Looks (nID, nCode) up in this object's map. CN_COMMAND or a notification code runs the
    // handler (or, with pHandlerInfo, only names this object as the handler);
    // CN_UPDATE_COMMAND_UI runs the update handler on pCmdUI. Returns TRUE when an entry was found.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor for a long operation: Begin shows it (nested calls count), End takes one
    // back, Restore shows it again after something (a message box) changed the cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    // Enters the handler of command nID, code 0 (a later entry for the same key replaces the
    // earlier).
    void MapCommand(UINT nID, std::function<void()> handler);
    // A handler that may decline: FALSE lets the command go on along the route (a frame without
    // the bar of a View command).
    void MapCommandEx(UINT nID, std::function<BOOL()> handler);
    // Enters the handler of control nID's notification nCode (WM_COMMAND's high word).
    void MapControl(WORD nCode, UINT nID, std::function<void()> handler);
    // Enters the update handler that sets nID's enabled, ticked or text state.
    void MapCommandUI(UINT nID, std::function<void(CCmdUI*)> handler);

    template <class T> void MapCommand(UINT nID, void (T::*handler)())
    {
        MapCommand(nID, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T> void MapControl(WORD nCode, UINT nID, void (T::*handler)())
    {
        MapControl(nCode, nID, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T> void MapCommandUI(UINT nID, void (T::*handler)(CCmdUI*))
    {
        MapCommandUI(nID, [this, handler](CCmdUI* p) { (static_cast<T*>(this)->*handler)(p); });
    }

private:
    std::map<std::pair<UINT, int>, std::function<BOOL()>> m_commands;
    std::map<UINT, std::function<void(CCmdUI*)>> m_updates;
};
