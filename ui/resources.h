#ifndef MORVANE_UI_RESOURCES_H_
#define MORVANE_UI_RESOURCES_H_

// Resource ids shared by morvane.rc and the code that loads them.
#define IDI_MORVANE 1

#endif  // MORVANE_UI_RESOURCES_H_
