#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "services/menu_model.h"

namespace vimlo {

// Native GTK menus built from the portable model. The widgets keep the entries they show
// alive; `actions` must outlive them. Accelerators go into `accelerators` when given.
GtkWidget* buildGtkMenuBar(const std::shared_ptr<MenuEntry>& menu, const MenuActions& actions,
                           GtkAccelGroup* accelerators);
GtkWidget* buildGtkMenu(const std::shared_ptr<MenuEntry>& menu, const MenuActions& actions,
                        GtkAccelGroup* accelerators);

} // namespace vimlo
