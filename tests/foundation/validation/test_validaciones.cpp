// The field validators: tables of valid and refused texts with their message numbers
// and the rewritten text.
#include <gtest/gtest.h>

#include "TablaValidador.h"


#include "foundation/validation/UValidaciones.h"

namespace {

using namespace vorda;

using prueba::Tabla;
using prueba::U;

// Each refused number shows one kind of fault: a separator, a digit too many or too few, a letter
// or a sign. "+34567890" and the row of Arabic-Indic digits are nine characters long, so neither a
// length test nor QChar::isDigit is enough to refuse them.
TEST(Validadores, TelefonoFaxCodigoPostal) {
  Tabla("vTelefono", vTelefono,
        {{"", true, ""}, {"934567890", true, ""}, {"93 456 78 90", false, "2003"},
         {"9345678901", false, "2003"}, {"93456789", false, "2003"}, {"93456789a", false, "2003"},
         {"+34567890", false, "2003"}, {"٩٣٤٥٦٧٨٩٠", false, "2003"}});
  Tabla("vFax", vFax,
        {{"", true, ""}, {"934567890", true, ""}, {"93-4567890", false, "2016"},
         {"93456789", false, "2016"}});
  Tabla("vCodigoPostal", vCodigoPostal,
        {{"", true, ""}, {"08080", true, ""}, {"8080", false, "2010"}, {"080800", false, "2010"},
         {"08 08", false, "2010"}, {"0808a", false, "2010"}});
}

TEST(Validadores, Email) {
  // A second '@' is answered with kMensajeVariosMail instead of 2009, even when the text consists
  // of two addresses that would pass one by one.
  Tabla("vEmail", vEmail,
        {{"", true, ""},
         {"a@b.c", true, ""},
         {"nom.cognom@domini.cat", true, ""},
         {"a@b.c.d", true, ""},
         {"@b.c", false, "2009"},
         {"a@.c", false, "2009"},
         {"a@b.", false, "2009"},
         {"a@bc", false, "2009"},
         {"a.b@c", false, "2009"},  // the '.' must follow the '@'
         {"abc", false, "2009"},
         {"a@b.c@d", false, kMensajeVariosMail},
         {"a@b.c; x@y.z", false, kMensajeVariosMail}});
}

TEST(Validadores, Anio) {
  // vAnio also takes the highest year allowed, so this binds it and leaves the two-argument form
  // that Tabla is given for the other validators.
  auto v = [](int maximo) {
    return [maximo](QString& t, QString& m) { return vAnio(t, maximo, m); };
  };
  // "+201" and " 201" have four characters and convert to 201, so the characters themselves must
  // be checked. "99999999999" does not fit in 32 bits and expects 2019, not the limit message
  // 2018.
  Tabla("vAnio", v(2018),
        {{"2018", true, ""},
         {"1999", true, ""},
         {"2019", false, "2018"},
         {"201", false, "2017"},
         {"20a8", false, "2019"},
         {"20190", false, "2018"},  // the length message is overwritten
         {"2a", false, "2019"},
         {"", false, "2019"},
         {"+201", false, "2019"},
         {"-201", false, "2019"},
         {" 201", false, "2019"},
         {"0000", false, "2019"},
         {"99999999999", false, "2019"}});
  Tabla("vAnio", v(2030), {{"2019", true, ""}});
}

TEST(Validadores, Dia) {
  Tabla("vDia", vDia,
        {{"", true, ""}, {"1", true, ""}, {"31", true, ""}, {"07", true, ""},
         {"0", false, "2020"}, {"32", false, "2020"}, {"-1", false, "2020"},
         {"+5", false, "2020"}, {"5a", false, "2020"}, {"3,5", false, "2020"}});
}

}  // namespace
