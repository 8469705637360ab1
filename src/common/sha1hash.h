#pragma once
// SHA-1 digest of bytes or of a file as 40 upper-case hexadecimal digits.
#include <QByteArray>
#include <QString>
#include <stdexcept>

struct evp_md_ctx_st;

namespace cavoro {

// An error raised by SHA1Hash, with the number, source and description its callers test.
class Sha1Error : public std::runtime_error {
public:
    Sha1Error(qint64 numero, QString origem, QString descricao)
        : std::runtime_error(descricao.toStdString()), numero(numero), origem(std::move(origem)),
          descricao(std::move(descricao)) {}
    qint64 numero;
    QString origem;
    QString descricao;
};

class SHA1Hash {
public:
    SHA1Hash();
    ~SHA1Hash();
    SHA1Hash(const SHA1Hash&) = delete;
    SHA1Hash& operator=(const SHA1Hash&) = delete;

    QString HashBytes(const QByteArray& bytes);
    QString HashFile(const QString& path);

    static constexpr qint64 kErroArquivo = -2147171518;   // &H8004C342
    static constexpr qint64 kErroCriar = -2147171534;     // &H8004C332
    static constexpr qint64 kErroDados = -2147171566;     // &H8004C312
    static constexpr qint64 kErroValor = -2147171548;     // &H8004C324
    static constexpr qint64 kErroContexto = -2147171502;  // &H8004C352

    static constexpr int kBloco = 16384;

private:
    void CreateHash();
    void HashData(const char* data, qsizetype n);
    QString GetHashValue();

    ::evp_md_ctx_st* ctx_ = nullptr;
};

}  // namespace cavoro
