// SPDX-License-Identifier: GPL-3.0-or-later
// The installation: where the database file lives (lugar_historia.h), the
// rules for a new database's passwords (claves_nuevas.h), the making of
// historia.mdb by talvek-initdb or by the desktop program's first-run window
// when the user asks for it (crea_historia.h), the check of an existing
// file (revisa_historia.h) and talvek-initdb's command line (initdb.h).
#pragma once

#include "store/claves_nuevas.h"
#include "store/crea_historia.h"
#include "store/esquema.h"
#include "store/initdb.h"
#include "store/lugar_historia.h"
#include "store/revisa_historia.h"
