#pragma once
// Resource identifiers of the about box's pictures (200-299).
#define IDB_ABOUTPICTURE 200
#define IDB_DONATEBUTTON 201
