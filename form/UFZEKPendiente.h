// Index of the operations of the application form that are not built yet, and of the file
// each lives in. Each placeholder does nothing and reports nothing; none claims a result
// it did not compute. When the real operation lands it replaces its placeholder in that
// file, and its line here goes.
//
//   placeholder                                        file
//   pendiente::ValidarSolicitud                        form/UZEKValidacion.h
//   pendiente::InstalarReglasCampos                    form/UZEKReglas.h
//   pendiente::Seleccionar (pick buttons)              form/UZEKReglas.h
//   pendiente::AplicarReglasDependientes               form/UZEKReglas.h
//   pendiente::AccionRejilla (grid row actions)        form/UZEKRejillas.h
//
// Rooms still (nearly) empty: form/UZEKEnvio.h (code request and submission steps; it holds
// the source of the exchange document, TFuenteDatosZEK, which the submission and the final
// print hand to GenerarXMLEnvio).
#pragma once

#include "form/UZEKCodigo.h"
#include "form/UZEKMemoria.h"
#include "form/UZEKReglas.h"
#include "form/UZEKRejillas.h"
#include "form/UZEKValidacion.h"
