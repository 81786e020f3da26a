// agency-stub: the stand-in of the agency's web service on 127.0.0.1.
//
//   agency-stub [--port N] [--demo] [--tls-cert F --tls-key F | --tls-auto DIR]
//               [--script F] [--registre F] [--retard-ms N] [--versio V]
//               [--hostil MODE[:codi|:enviament]]
//
// --tls-auto makes (once, or again when it is about to expire) a self-signed certificate
// for 127.0.0.1 and localhost in DIR/agency-stub-demo.crt (key beside it, .key) and
// serves TLS with it; the program trusts it when VORDA_CA_CERTS names that file.
//
// --script names a JSON array of scripted replies used in order, one per request:
//   [{"estat": 503}, {"cos": "HASHROIN"}, {"retard_ms": 5000},
//    {"tall": "al-connectar" | "sense-resposta" | "cos-tallat" | "no-respondre" | "reinici"},
//    {"estat": 301, "capcaleres": {"Location": "http://127.0.0.1:1/"}}]
// --hostil answers every code request and submission (or only those named after ':')
// that no script answers as a misbehaving service would: paraula, buit, enorme, llarg, goteig,
// reinici, xml or html (see vorda::stub::GuionHostil).
// --registre appends one JSON line per request received (values longer than 4096
// characters are cut in the log).
// --enviaments DIR keeps each submission whole as decoded: N-contenidor.bin (the container),
// N-contenidor.txt (inflated) and N-xmlkesta.xml (its exchange document), N from 1.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>
#include <utility>

#include "tools/agency-stub/ServidorAgencia.h"

using vorda::stub::Guion;
using vorda::stub::PeticionRecibida;
using vorda::stub::ServidorAgencia;

namespace {

// Standard output is fully buffered when it goes to a pipe or a file, so each line is flushed at
// once. Without that, a process waiting for the listening line would not see it while the server
// runs.
void Decir(const QString& texto) {
  std::fprintf(stdout, "%s\n", texto.toUtf8().constData());
  std::fflush(stdout);
}

// Turns each array element into a Guion and queues it straight away, so array order is reply
// order. On failure it fills `error` and returns false; elements before the bad one are already
// queued by then, which does no harm because main exits.
bool LeerGuiones(const QString& ruta, ServidorAgencia& servidor, QString& error) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("no es pot llegir ") + ruta;
    return false;
  }
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
  // A syntax error leaves a null document, so this one test refuses both broken JSON and valid
  // JSON whose top level is not an array.
  if (!doc.isArray()) {
    error = ruta + QStringLiteral(": cal una llista JSON (") + pe.errorString() + u')';
    return false;
  }
  for (const QJsonValue& v : doc.array()) {
    // An element without known keys still takes a place in the queue with a default Guion: [{},
    // {"estat": 503}] leaves the first request its normal answer and gives the second a 503.
    const QJsonObject o = v.toObject();
    Guion g;
    // Presence is tested first because an absent key would read as 0 or as empty text and replace
    // the normal answer. {"cos": ""} sends an empty body, while leaving "cos" out keeps the
    // nullopt.
    if (o.contains(QLatin1String("estat"))) g.estado = o.value(QLatin1String("estat")).toInt();
    if (o.contains(QLatin1String("cos"))) g.cuerpo = o.value(QLatin1String("cos")).toString().toUtf8();
    g.retrasoMs = o.value(QLatin1String("retard_ms")).toInt();
    const QString tall = o.value(QLatin1String("tall")).toString();
    if (tall == QLatin1String("al-connectar")) g.corte = Guion::Corte::AlConectar;
    else if (tall == QLatin1String("sense-resposta")) g.corte = Guion::Corte::SinRespuesta;
    else if (tall == QLatin1String("cos-tallat")) g.corte = Guion::Corte::CuerpoCortado;
    else if (tall == QLatin1String("no-respondre")) g.corte = Guion::Corte::NoResponder;
    else if (tall == QLatin1String("reinici")) g.corte = Guion::Corte::Reinicio;
    else if (!tall.isEmpty()) {
      error = QStringLiteral("tall desconegut: ") + tall;
      return false;
    }
    const QJsonObject caps = o.value(QLatin1String("capcaleres")).toObject();
    // QJsonObject holds its keys sorted and unique, so the headers are appended in key order, not
    // file order, and a script cannot repeat a header name.
    for (auto it = caps.begin(); it != caps.end(); ++it)
      g.cabeceras.append({it.key().toUtf8(), it.value().toString().toUtf8()});
    servidor.Encolar(g);
  }
  return true;
}

// Gives the names used on the console and in the log; "codi" and "enviament" match the suffixes
// --hostil accepts. There is no default case, so a compiler that checks switches can point out a
// newly added Tipo.
QString NombreTipo(PeticionRecibida::Tipo t) {
  switch (t) {
    case PeticionRecibida::Tipo::Codigo: return QStringLiteral("codi");
    case PeticionRecibida::Tipo::Envio: return QStringLiteral("enviament");
    case PeticionRecibida::Tipo::Empresa: return QStringLiteral("empresa");
    case PeticionRecibida::Tipo::Desconocida: break;
  }
  return QStringLiteral("desconeguda");
}

}  // namespace

// Everything that shapes the answers is set before the server listens. Wrong options and unusable
// files end with 2, a port that cannot be opened with 1.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("agency-stub"));
  QCommandLineParser cl;
  cl.setApplicationDescription(QStringLiteral("Servei de l'agència simulat, a 127.0.0.1"));
  cl.addHelpOption();
  const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("Port (0: un de lliure)"), QStringLiteral("N"), QStringLiteral("8443"));
  const QCommandLineOption demo({QStringLiteral("demo")}, QStringLiteral("Empreses de demostració i un petit retard a cada resposta"));
  const QCommandLineOption cert({QStringLiteral("tls-cert")}, QStringLiteral("Certificat PEM (activa TLS)"), QStringLiteral("F"));
  const QCommandLineOption key({QStringLiteral("tls-key")}, QStringLiteral("Clau PEM del certificat"), QStringLiteral("F"));
  const QCommandLineOption automatico({QStringLiteral("tls-auto")}, QStringLiteral("TLS amb un certificat propi fet (o reutilitzat) a la carpeta"), QStringLiteral("DIR"));
  const QCommandLineOption script({QStringLiteral("script")}, QStringLiteral("Respostes guionades (llista JSON)"), QStringLiteral("F"));
  const QCommandLineOption registre({QStringLiteral("registre")}, QStringLiteral("Fitxer on s'afegeix cada petició (JSON per línia)"), QStringLiteral("F"));
  const QCommandLineOption retard({QStringLiteral("retard-ms")}, QStringLiteral("Retard de cada resposta"), QStringLiteral("N"));
  const QCommandLineOption versio({QStringLiteral("versio")}, QStringLiteral("Versió del programa que s'accepta"), QStringLiteral("V"));
  const QCommandLineOption hostil({QStringLiteral("hostil")}, QStringLiteral("Respostes hostils: ") + vorda::stub::ModosHostiles().join(QStringLiteral(", ")) + QStringLiteral(" (opcionalment :codi o :enviament)"), QStringLiteral("MODE"));
  const QCommandLineOption enviaments({QStringLiteral("enviaments")}, QStringLiteral("Carpeta on es desa cada enviament descodificat"), QStringLiteral("DIR"));
  cl.addOptions({port, demo, cert, key, automatico, script, registre, retard, versio, hostil, enviaments});
  // Prints the help or an option error and ends the process itself, so the code below sees only
  // options that parsed.
  cl.process(app);

  ServidorAgencia servidor;
  if (cl.isSet(demo)) {
    servidor.AgregarEmpresas(vorda::stub::EmpresasDemo());
    // The false leaves company lookups without the 800 ms wait.
    servidor.AsignarRetrasoPorDefecto(800, false);
  }
  // Comes after --demo so that an explicit delay wins: --demo --retard-ms 100 waits 100 ms, and on
  // lookups too, because the second argument defaults to true.
  if (cl.isSet(retard)) servidor.AsignarRetrasoPorDefecto(cl.value(retard).toInt());
  if (cl.isSet(versio)) servidor.AsignarVersion(cl.value(versio));
  QString error;
  if (cl.isSet(cert) != cl.isSet(key)) {
    Decir(QStringLiteral("agency-stub: --tls-cert i --tls-key van junts"));
    return 2;
  }
  if (cl.isSet(cert) && cl.isSet(automatico)) {
    Decir(QStringLiteral("agency-stub: --tls-auto o bé --tls-cert, no tots dos"));
    return 2;
  }
  // Both paths are empty when their options are absent; an empty rutaCert is what later means
  // plain HTTP.
  QString rutaCert = cl.value(cert), rutaClave = cl.value(key);
  if (cl.isSet(automatico)) {
    const QDir dir(cl.value(automatico));
    rutaCert = dir.filePath(QStringLiteral("agency-stub-demo.crt"));
    rutaClave = dir.filePath(QStringLiteral("agency-stub-demo.key"));
    // FixedString takes the path literally, so wildcard characters in DIR are not expanded. A
    // missing or unreadable certificate gives an empty list, which leads to making a new one.
    const QList<QSslCertificate> previo = QSslCertificate::fromPath(rutaCert, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    // The pair is reused only if the key file is there too and more than 7 days remain, so a
    // 365-day certificate serves for about 358. The empty check must come first, since first()
    // needs an element.
    const bool valido = !previo.isEmpty() && QFileInfo::exists(rutaClave) &&
                        previo.first().expiryDate() > QDateTime::currentDateTimeUtc().addDays(7);
    // The order of the tests matters: a valid pair skips everything, and the folder is created
    // before the files are written into it.
    if (!valido && (!dir.mkpath(QStringLiteral(".")) ||
                    !vorda::stub::CrearCertificado(rutaCert, rutaClave, QStringLiteral("localhost"),
                                                   {QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1")}, 365, &error))) {
      Decir(QStringLiteral("agency-stub: ") + error);
      return 2;
    }
  }
  if (!rutaCert.isEmpty() && !servidor.ActivarTLS(rutaCert, rutaClave, &error)) {
    Decir(QStringLiteral("agency-stub: ") + error);
    return 2;
  }
  if (cl.isSet(hostil)) {
    // "paraula" gives one part and leaves `solo` unset, meaning both kinds; "paraula:codi" limits
    // it to code requests. Any other suffix, even the empty one in "paraula:", is marked
    // Desconocida so that the next test refuses it.
    const QStringList partes = cl.value(hostil).split(u':');
    std::optional<PeticionRecibida::Tipo> solo;
    if (partes.value(1) == QLatin1String("codi")) solo = PeticionRecibida::Tipo::Codigo;
    else if (partes.value(1) == QLatin1String("enviament")) solo = PeticionRecibida::Tipo::Envio;
    else if (partes.size() > 1) solo = PeticionRecibida::Tipo::Desconocida;
    // An unset `solo` never equals Desconocida, so a bare mode passes. AsignarHostil stands last,
    // so a bad suffix is refused before the server is changed.
    if (solo == PeticionRecibida::Tipo::Desconocida || partes.size() > 2 || !servidor.AsignarHostil(partes.value(0), solo)) {
      Decir(QStringLiteral("agency-stub: mode hostil desconegut: ") + cl.value(hostil));
      return 2;
    }
  }
  if (cl.isSet(script) && !LeerGuiones(cl.value(script), servidor, error)) {
    Decir(QStringLiteral("agency-stub: ") + error);
    return 2;
  }
  bool ok = false;
  const int numero = cl.value(port).toInt(&ok);
  // The range is checked before the cast to quint16, which would silently turn 70000 into 4464.
  // Zero is allowed and asks for a free port.
  if (!ok || numero < 0 || numero > 65535) {
    Decir(QStringLiteral("agency-stub: port no vàlid"));
    return 2;
  }
  if (!servidor.Escuchar(quint16(numero), &error)) {
    Decir(QStringLiteral("agency-stub: no es pot escoltar a 127.0.0.1:%1: %2").arg(numero).arg(error));
    return 1;
  }
  // Prints the server's own port rather than `numero`, because with --port 0 only the server knows
  // which one was picked.
  Decir(QStringLiteral("agency-stub escoltant a %1://127.0.0.1:%2")
            .arg(servidor.TLS() ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(servidor.Puerto()));
  if (servidor.TLS()) Decir(QStringLiteral("Certificat: ") + rutaCert);
  if (cl.isSet(demo)) {
    QStringList nifs;
    for (const auto& e : vorda::stub::EmpresasDemo()) nifs << e.nif;
    Decir(QStringLiteral("Empreses de demostració: ") + nifs.join(QStringLiteral(", ")));
  }

  // A null pointer means no log was asked for. Append mode keeps the lines of earlier runs.
  std::unique_ptr<QFile> log;
  if (cl.isSet(registre)) {
    log = std::make_unique<QFile>(cl.value(registre));
    if (!log->open(QIODevice::Append | QIODevice::WriteOnly)) {
      Decir(QStringLiteral("agency-stub: no es pot obrir ") + cl.value(registre));
      return 2;
    }
  }
  const QString carpetaEnvios = cl.value(enviaments);
  if (!carpetaEnvios.isEmpty() && !QDir().mkpath(carpetaEnvios)) {
    Decir(QStringLiteral("agency-stub: no es pot crear ") + carpetaEnvios);
    return 2;
  }
  // Restarts at 0 with each run, so a second run on the same folder overwrites the files that have
  // the same numbers.
  int envios = 0;
  // Captures main's locals by reference, which holds because main stays in this scope until exec()
  // returns. The reference `p` into the server's list is good for the whole call, as nothing here
  // adds or clears requests.
  QObject::connect(&servidor, &ServidorAgencia::peticionRecibida, &servidor, [&](int i) {
    const PeticionRecibida& p = servidor.Recibidas().at(i);
    // The three texts go into one arg() call because paths may contain percent escapes: with
    // chained calls, the "%3" in "/a%3Fb" would be taken for the third placeholder.
    Decir(QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(p.metodo), QString::fromLatin1(p.ruta), NombreTipo(p.tipo)));
    if (!carpetaEnvios.isEmpty() && p.tipo == PeticionRecibida::Tipo::Envio) {
      const QDir dir(carpetaEnvios);
      // Incremented once per submission, outside the loop, so its three files share a number, such
      // as 2-contenidor.bin and 2-xmlkesta.xml.
      const QString n = QString::number(++envios);
      for (const auto& [nombre, bytes] : {std::pair{QStringLiteral("-contenidor.bin"), p.contenedor},
                                          std::pair{QStringLiteral("-contenidor.txt"), p.contenedorInflado},
                                          std::pair{QStringLiteral("-xmlkesta.xml"), p.xmlEnvio}}) {
        QFile f(dir.filePath(n + nombre));
        // A short write counts as a failure too. It is only reported, and the remaining files are
        // still tried; an empty field gives an empty file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
          Decir(QStringLiteral("agency-stub: no es pot desar ") + f.fileName());
      }
    }
    // Must stay below the saving of submissions, which works without a log.
    if (!log) return;
    QJsonObject o;
    o.insert(QStringLiteral("metode"), QString::fromLatin1(p.metodo));
    o.insert(QStringLiteral("ruta"), QString::fromLatin1(p.ruta));
    o.insert(QStringLiteral("tipus"), NombreTipo(p.tipo));
    o.insert(QStringLiteral("tls"), p.tls);
    QJsonObject params;
    // A value of 5000 characters is logged as its first 4096 plus "...". When a name is repeated
    // the object keeps the last value, whereas Parametro() returns the first.
    for (const auto& [n, v] : p.parametros)
      params.insert(n, v.size() > 4096 ? v.left(4096) + QStringLiteral("...") : v);
    o.insert(QStringLiteral("parametres"), params);
    o.insert(QStringLiteral("codificacio_valida"), p.codificacionValida);
    // These three keys exist only on submission lines, so a reader of the log must treat them as
    // optional.
    if (p.tipo == PeticionRecibida::Tipo::Envio) {
      o.insert(QStringLiteral("comprovacio_calculada"), p.comprobacionCalculada);
      o.insert(QStringLiteral("documents"), p.documentos);
      o.insert(QStringLiteral("annexos"), QJsonArray::fromStringList(p.anexos));
    }
    // Compact JSON escapes line breaks inside strings, so each record stays on one line. The flush
    // lets another process read it while the server is still running.
    log->write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    log->flush();
  });
  // Connections are handled only once this loop runs; those made since Escuchar() wait, so the
  // log, folder and handler prepared after listening miss no request.
  return app.exec();
}
