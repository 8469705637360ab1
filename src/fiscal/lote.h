#pragma once
// Batch builder of the NF-e component: enviNFe of version 4.00 with idLote, indSinc and the
// signed notes copied in byte for byte, written as "<batch>-env-lot.xml" in the output folder.
#include <QByteArray>
#include <QString>

namespace cavoro::nfe {

class LoteNFe {
public:
    void defineVersao(const QString& v) { versao_ = v; }
    void defineNumero(const QString& n) { numero_ = n; }
    void definePastaSaida(const QString& p) { pasta_ = p; }
    void defineIndSinc(const QString& i) { indSinc_ = i; }
    // Starts an empty batch.
    bool inicia();
    // Adds the signed note "<key>.xml" of a folder.
    bool adicionaNota(const QString& pastaNotas, const QString& chave);
    // Adds a signed note held in memory.
    bool adicionaXml(const QByteArray& notaAssinada);
    // Writes the batch file; its full path is then in arquivo().
    bool grava();

    QString arquivo() const { return arquivo_; }
    QByteArray xml() const;
    QString erro() const { return erro_; }

private:
    QString versao_ = QStringLiteral("4.00"), numero_, pasta_, indSinc_ = QStringLiteral("1");
    QByteArray notas_;
    int quantas_ = 0;
    QString arquivo_, erro_;
};

}  // namespace cavoro::nfe
