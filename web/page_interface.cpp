// The page's way into the core: one PageView for the page's lifetime, and a C function per
// user action. Every function answers with the whole view as JSON (PageView::state), valid
// until the next call.
#include "web/page_view.h"

// third party
#include <emscripten/emscripten.h>

// std
#include <string>

namespace {

quillmoor::web::PageView& View()
{
    static quillmoor::web::PageView view;
    return view;
}

const char* Answer()
{
    static std::string state;
    state = View().state();
    return state.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* qm_open(const char* bytes, int size)
{
    View().open(std::string(bytes, static_cast<size_t>(size > 0 ? size : 0)));
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_begin()
{
    View().begin();
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_back()
{
    View().back();
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_forward()
{
    View().forward();
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_end()
{
    View().end();
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_go_to(int n)
{
    View().goTo(n);
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_use_timer(int forward, int interval)
{
    View().useTimer(forward != 0, interval);
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_tick()
{
    View().tick();
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_stop()
{
    View().stop();
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_row_mode(int steps)
{
    View().chooseRowMode(steps != 0);
    return Answer();
}

// 0 "Jako louka", 1 "Jako les", 2 "Videt vse": the option buttons o(0) to o(2).
EMSCRIPTEN_KEEPALIVE const char* qm_view_mode(int mode)
{
    if (mode >= 0 && mode <= 2)
        View().chooseViewMode(static_cast<quillmoor::ViewMode>(mode));
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_click_tile(int k)
{
    View().clickTile(k);
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_type_field(const char* text)
{
    View().typeField(text);
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_choose_player(int index)
{
    View().choosePlayer(index);
    return Answer();
}

EMSCRIPTEN_KEEPALIVE const char* qm_state()
{
    return Answer();
}

}  // extern "C"
