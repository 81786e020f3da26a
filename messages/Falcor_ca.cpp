// The table of Catalan validation messages. The texts are Windows-1252 bytes written as
// escapes, so they stay exact whatever the editor's encoding; a string break follows each
// escape so that no letter after it is read as a further hex digit.
#include "messages/Falcor_ca.h"

namespace {

struct Mensaje {
  int32_t numero;
  const char* texto;
};

// Constant data: the pointers handed out stay valid while the library is loaded.
constexpr Mensaje kMensajes[] = {
    {1001, "La cadena no \xE9" "s un nombre real v\xE0" "lid"},
    {1002, "La data no \xE9" "s v\xE0" "lida"},
    {2001, "El camp \xE9" "s obligatori"},
    {2002, "Ha d'introduir un nombre enter. Per exemple: 123"},
    {2003, "El tel\xE8" "fon s'ha d'introduir amb 9 d\xED" "gits i sense espais intermedis"},
    {2004, "Ha d'introduir un CIF v\xE0" "lid"},
    {2005, "Ha d'introduir un NIF o NIE v\xE0" "lid" "           "},  // 11 blanks
    {2006, "Ha d'introduir un NIF o NIE o CIF v\xE0" "lid"},
    {2007, "La data ha de ser posterior a 01/01/1900"},
    {2008, "Ha de posar una data v\xE0" "lida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005"},
    {2009, "Ha de posar una adre\xE7" "a de correu v\xE0" "lida. Per exemple: nom@domini.cat"},
    {2010, "El codi postal s'ha d'introduir amb 5 d\xED" "gits. Per exemple: 08080"},
    {2011, "El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61"},
    {2012, "Ha d'introduir Un n\xFA" "mero real v\xE0" "lid. Per exemple: 123,25"},
    {2013, "Ha d'introduir una quantitat positiva en euros, sense separaci\xF3" " de milers i usant la coma ',' del teclat alfab\xE8" "tic com a separador de decimals. Per exemple: 1234567,89"},
    {2014, "L'IAE ha de tenir almenys 3 d\xED" "gits i ser major que zero"},
    {2015, "La data no pot ser posterior a #fecha"},
    {2016, "El fax s'ha d'introduir amb 9 d\xED" "gits i sense espais intermedis"},
    {2017, "L'any ha de tenir 4 d\xED" "gits. Per exemple 2005"},
    {2018, "L'any no pot ser posterior a #a\xF1" "o" "           "},  // 11 blanks
    {2019, "L'any ha de tenir 4 d\xED" "gits. Per exemple 2005"},
    {2020, "Ha d'introduir un dia correcte"},
    {2021, "Ha d'introduir una quantitat positiva. Per exemple: 23"},
    {2022, "L'any ha d'estar compr\xE9" "s entre #a\xF1" "oa i #a\xF1" "ob"},
    {2023, "La data introdu\xEF" "da no \xE9" "s v\xE0" "lida"},
    {2024, "Ha d'introduir una quantitat positiva i com a m\xE0" "xim amb dos decimals. Per exemple: 12345,67"},
    {2025, "El n\xFA" "mero de compte corrent no \xE9" "s v\xE0" "lid"},
    {2026, "Ha d''introduir Un n\xFA" "mero de la seguretat social v\xE0" "lid"},
};

constexpr char kVacio[] = "";

}  // namespace

extern "C" const char* devuelvevalor_cat(int32_t numero) {
  for (const Mensaje& m : kMensajes)
    if (m.numero == numero) return m.texto;
  return kVacio;
}
