#pragma once

#include <cstdint>

namespace dovede {

// The commands of the window's menu bar, one case per item.
enum class MenuCommand : std::uint8_t {
    showTasks,
    showHeadsUp,
    showMomentum,
    showSettings,
    switchTaskSurface,
    doneShowsDay,
    doneShowsTwoDays,
    doneShowsWeek,
    undoDelete,
    cut,
    copy,
    paste,
    selectAll,
    newTask,
    showBoard,
    showFocusList,
    switchProject,
    logOut,
    quit,
    updateNow,
    checkForUpdates,
};

}  // namespace dovede
