#pragma once
// Enter runs a page's calculation: the one way every tab of both pages binds its Return and Enter keys.
#include <QWidget>
#include <functional>

// Runs run when Return or Enter is pressed in scope and not used by a control inside it (a field passes the key
// on; a list or a push button with focus may use it). A field as scope takes the key before anything else, so
// Enter there runs run instead of its page's calculation. The key is used up.
void RunOnEnter(QWidget* scope, std::function<void()> run);
// Runs what RunOnEnter bound to scope itself, as Enter there would.
void RunEnterAction(QWidget* scope);
