// The shots of the screenshot driver. A shot opens what it shows, writes its pictures through
// Save and closes it again; it runs with the application started on an empty database and the
// main window shown. Register one with MERIVANE_SHOT in a source file of its group.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CMerivaneApp;
class QWidget;

namespace shots {

struct Context {
    CMerivaneApp& app;
    std::string folder;
    // Writes the widget as <folder>/<name>.png; false (said on standard error) when it cannot.
    bool Save(QWidget* widget, const std::string& name) const;
    // As Save, with the windows shown over it (menus, tips: top-level windows of their own) drawn
    // in at their places.
    bool SaveWithPopups(QWidget* window, const std::string& name) const;
    // Lets the event loop lay out and paint what was opened.
    void Settle() const;
};

struct Shot {
    std::string name;
    std::function<bool(Context&)> take;
};

std::vector<Shot>& Registry();

struct Registrar {
    Registrar(const char* name, std::function<bool(Context&)> take) { Registry().push_back({ name, std::move(take) }); }
};

} // namespace shots

#define MERIVANE_SHOT_CAT2(a, b) a##b
#define MERIVANE_SHOT_CAT(a, b) MERIVANE_SHOT_CAT2(a, b)
// MERIVANE_SHOT("name") { ...; return ctx.Save(widget, "name"); }
#define MERIVANE_SHOT(NAME)                                                                                            \
    static bool MERIVANE_SHOT_CAT(Shot_, __LINE__)(shots::Context & ctx);                                              \
    static shots::Registrar MERIVANE_SHOT_CAT(registrar_, __LINE__)(NAME, &MERIVANE_SHOT_CAT(Shot_, __LINE__));        \
    static bool MERIVANE_SHOT_CAT(Shot_, __LINE__)(shots::Context & ctx)
