#pragma once
// Resource identifiers shared by the resource script and the code.
#define IDI_MAINICON 1
#define IDS_INSTANCENAME 100
// The menu's nine 16 x 16 images as one strip; magenta is transparent.
#define IDB_MENUIMAGES 101
