// SPDX-License-Identifier: GPL-3.0-or-later
// The corpus of nasty entries people and fuzzers type into numeric boxes.
#pragma once

#include "model/entradas_malas.h"
