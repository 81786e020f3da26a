// Index of the operations of the application form that are not built yet, and of the file
// each lives in. Each placeholder does nothing and reports nothing; none claims a result
// it did not compute. When the real operation lands it replaces its placeholder in that
// file, and its line here goes.
//
//   placeholder                                        file
//
// The code-flow road (form/UZEKEnvio.h, which also holds TFuenteDatosZEK, the source of
// the exchange document) reaches the steps it needs from other rooms through zek::Pasos()
// (code display with and without barcode, lock; exchange XML and provisional PDF built);
// an empty step stops the road with its reason until it lands.
#pragma once

#include "form/UZEKCodigo.h"
#include "form/UZEKMemoria.h"
#include "form/UZEKReglas.h"
#include "form/UZEKRejillas.h"
#include "form/UZEKValidacion.h"
