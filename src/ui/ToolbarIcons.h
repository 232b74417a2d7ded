#pragma once

#include <QIcon>
#include <QString>

// Pictures of the toolbar buttons, by their names in the 48-pixel list
// ("execute", "symbol-add", "folder-vertical-doc", "paste", "view-list",
// "view-large-icons", "view-zoom", "image-rotate-left", "image-rotate-right",
// "symbol-cancel", "task"). Taken from the icon theme where it has a match,
// else drawn here, at the given size.
QIcon toolbarIcon(const QString &name, int size);
// The drawn picture alone (no theme).
QIcon drawnToolbarIcon(const QString &name, int size);
