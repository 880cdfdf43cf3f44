// SPDX-License-Identifier: GPL-3.0-or-later
// What a class's database holds beyond the store's own tables, numbered
// apart from the store's version so that the two grow independently:
//   - the trainee's rows carry the program's session key and the row's
//     number in it (`sesion`, `n`), unique per trainee, so a row forwarded
//     twice from the outbox is written once (INSERT ... ON CONFLICT DO
//     NOTHING);
//   - `vivo`: one live row per trainee, upserted about once a second, each
//     change told on the channel "talvek_vivo" (the trainee's name);
//   - `ordenes`: the instructor's orders, one row per trainee and order, told
//     on "talvek_orden" (the trainee's name) when given and on
//     "talvek_orden_hecha" when the trainee's program marks one done.
// Row-level security as for the rest: a trainee reads and writes only the
// trainee's own live row, reads only the orders addressed to the trainee
// and may only mark them done; the instructor reads everything and gives
// orders.
#pragma once

#include <cstdint>

#include "store/pg.h"

namespace talvek::pg {

inline constexpr std::int64_t Version_Clase = 1;

// The class's version (0 when none of it is made).
std::int64_t Version_De_Clase(Conexion& c);
// Brings the class's part up to Version_Clase in one transaction (after the
// store's own Migra); returns the version found.
std::int64_t Migra_Clase(Conexion& c);
// Throws with a message naming `talvek-clase URL iniciar` unless the class's
// part is at Version_Clase.
void Comprueba_Clase(Conexion& c);

}  // namespace talvek::pg
