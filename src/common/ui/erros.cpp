#include "common/ui/erros.h"

#include "common/carimbo.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "common/ui/dialogs.h"
#include "common/ui/forms.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>
#include <system_error>

namespace cavoro {

QString textoDoErro(const std::exception& e) {
    if (const auto* d = dynamic_cast<const DbError*>(&e)) return d->mensagem;
    return QString::fromUtf8(e.what());
}

void mostraErro(const QString& falha, const QString& detalhe) {
    cursorNormal();
    QString texto = falha;
    if (!detalhe.isEmpty()) texto += (texto.isEmpty() ? QString() : QStringLiteral("\n")) + detalhe;
    dialogs().mensagem(texto, Icone::Exclamacao);
}

bool tenta(const QString& falha, const std::function<void()>& corpo) {
    try {
        corpo();
        return true;
    } catch (const RegistroMudou& e) {
        // Says already that nothing was written and what to do: shown alone.
        mostraErro(QString(), e.mensagem);
        return false;
    } catch (const std::system_error& e) {
        // The system's own text (a thread, a lock or a file call refused): never alone on the form.
        mostraErro(falha.isEmpty() ? kErroDoSistema : falha, QString::fromLocal8Bit(e.what()));
        return false;
    } catch (const std::runtime_error& e) {
        mostraErro(falha, textoDoErro(e));
        return false;
    }
}

bool comAmpulheta(const QString& falha, const std::function<void()>& corpo) {
    ampulheta();
    const bool ok = tenta(falha, corpo);
    cursorNormal();
    return ok;
}

void registraNoLog(const QString& texto) {
    QFile f(caminho(QStringLiteral("cavoro.log")));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream s(&f);
    s << agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) << ' ' << texto << '\n';
}

void trataErroNaoPrevisto(const QString& onde, const QString& texto) {
    registraNoLog(QStringLiteral("erro não previsto em %1: %2").arg(onde, texto));
    mostraErro(kErroInesperado, texto);
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento) {
    // A message box shown from here runs its own events through notify: an error inside it is
    // caught by that inner call, never by this one twice.
    // Only the receiver's class is kept (cheap, and still valid if the handler deleted it).
    const QMetaObject* classe = receptor ? receptor->metaObject() : nullptr;
    const auto onde = [classe] { return classe ? QString::fromLatin1(classe->className()) : QStringLiteral("?"); };
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        trataErroNaoPrevisto(onde(), textoDoErro(e));
    } catch (...) {
        trataErroNaoPrevisto(onde(), QStringLiteral("erro desconhecido"));
    }
    return false;
}

}  // namespace cavoro
