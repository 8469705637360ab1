/*
 * Gathers signed notes as raw bytes and wraps them in one enviNFe document. Call inicia, add the
 * notes, then grava; the number and output folder must be set before grava. A method that returns
 * false leaves its reason in erro().
 */
#include "fiscal/lote.h"

#include "fiscal/nfe_comum.h"

#include <QDir>
#include <QFile>

namespace cavoro::nfe {

// Version, number, folder, indSinc and the last written path survive the reset.
bool LoteNFe::inicia() {
    notas_.clear();
    quantas_ = 0;
    erro_.clear();
    return true;
}

bool LoteNFe::adicionaNota(const QString& pastaNotas, const QString& chave) {
    const QString caminho = QDir(local(pastaNotas)).filePath(chave.trimmed().left(44) + QStringLiteral(".xml"));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("NFC-e assinada não encontrada: %1").arg(caminho);
        return false;
    }
    const QByteArray nota = f.readAll();
    // Also tested in adicionaXml, but here the message can name the file.
    if (!semDeclaracao(nota).startsWith("<NFe")) {
        erro_ = QStringLiteral("O arquivo %1 não é uma NF-e.").arg(caminho);
        return false;
    }
    return adicionaXml(nota);
}

bool LoteNFe::adicionaXml(const QByteArray& notaAssinada) {
    const QByteArray nota = semDeclaracao(notaAssinada);
    if (!nota.startsWith("<NFe")) {
        erro_ = QStringLiteral("A nota do lote não é uma NF-e.");
        return false;
    }
    if (quantas_ == 50) {
        erro_ = QStringLiteral("Um lote tem no máximo 50 notas.");
        return false;
    }
    // Appended unparsed, since rewriting the XML could break the signature.
    notas_ += nota;
    ++quantas_;
    return true;
}

QByteArray LoteNFe::xml() const {
    const QString id = soDigitos(numero_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
           versao_.toUtf8() + "\"><idLote>" + (id.isEmpty() ? QByteArray("0") : id.toLatin1()) +
           "</idLote><indSinc>" + indSinc_.trimmed().toLatin1() + "</indSinc>" + notas_ + "</enviNFe>";
}

bool LoteNFe::grava() {
    if (quantas_ == 0) {
        // Keeps the reason an earlier add failed, which says more than an empty batch.
        if (erro_.isEmpty()) erro_ = QStringLiteral("O lote não tem nenhuma nota.");
        return false;
    }
    // xml() would put 0 for a number without digits; such a batch is refused before writing.
    if (soDigitos(numero_).isEmpty()) {
        erro_ = QStringLiteral("Número do lote inválido: \"%1\".").arg(numero_);
        return false;
    }
    QDir().mkpath(local(pasta_));
    const QString caminho = QDir(local(pasta_)).filePath(numero_.trimmed() + QStringLiteral("-env-lot.xml"));
    if (!gravaArquivo(caminho, xml(), &erro_)) return false;
    // Set only after a successful write, so a failure leaves the previous path.
    arquivo_ = caminho;
    return true;
}

}  // namespace cavoro::nfe
