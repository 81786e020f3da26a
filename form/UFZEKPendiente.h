// Operations of the application form that other parts of the program still have to
// bring: the form calls them at the points where they belong. Each does nothing and
// reports nothing; none claims a result it did not compute. When the real operation
// lands, its call replaces the placeholder here.
#pragma once

#include <QString>

namespace vorda {

class TFZEK;
class TFrame_empresas;
class TStringAlignGrid;

namespace pendiente {

// Budget summaries and activity summaries (they fill computed fields and grids).
inline void CalcularResumenSolicitante(TFZEK&) {}
inline void CalcularResumenParticipante(TFZEK&) {}
inline void CalcularFinanciacionParticipantes(TFZEK&) {}
inline void CalcularResumenActividades(TFZEK&) {}
// The memory attachment check into the error panel.
inline void ComprobarMemoriaAdjunta(TFZEK&) {}
// Registration code display (labels, barcode, main window's edit action).
inline void MostrarCodigoRegistro(TFZEK&, const QString& /*codigo*/) {}
inline void MostrarCodigoRegistroSinBarras(TFZEK&, const QString& /*codigo*/) {}
inline void OcultarCodigoRegistro(TFZEK&) {}
// The participant's applicant-type and company-type rules.
inline void AplicarTipoSolicitante(TFrame_empresas&) {}
inline void AplicarTipoEmpresa(TFrame_empresas&) {}
// Grid row actions (add, delete, edit) and the pick buttons of looked-up fields.
inline void AccionRejilla(TFZEK&, const QString& /*rejilla*/, const QString& /*tipo*/) {}
inline void Seleccionar(TFZEK&, const QString& /*campo*/) {}
// Company actions "Nova", "Valida" and "Suprimeix" and the company-data lookup.
inline void AccionEmpresa(TFZEK&, const QString& /*accion*/) {}
// Whole-form validation, print documents and PDFs.
inline void ValidarSolicitud(TFZEK&) {}
// Field handlers (exit checks, radio behaviour of groups, dependent fields).
inline void InstalarReglasCampos(TFZEK&) {}

}  // namespace pendiente
}  // namespace vorda
