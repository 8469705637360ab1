#pragma once
// The backup of the program folder: every plain file directly in it is copied into the folder
// "Backup dd.mm.yyyy" of the day. Data files (recognised by their SQLite header, whatever their
// name) are copied with SQLite's online backup as one snapshot of them all (a write across files
// is in every copy or in none), even while another copy of the program writes, and each copy is
// checked; a damaged data file is reported by name, and so is one emptied to nothing or lost from
// a folder that held the program's set of files. The copies go into a fresh hidden folder that
// replaces the day's earlier backup only when every file was copied; a failure leaves the earlier
// one as it was. What a backup cut short left (its hidden folder, the day's earlier backup moved
// aside) is cleared by the next backup that finds no other one running.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace cavoro {

struct OpcoesBackup {
    QString pastaPrograma;
    QDate dia;
    // The running program's own file, never copied (compared by its real path).
    QString executavel;
    // Longest wait for a data file that another program keeps locked.
    int esperaMs = 15000;
    // Called after each name of the folder's listing, with the number handled so far.
    std::function<void(int)> aCadaArquivo;
};

struct ResultadoBackup {
    QString pasta;       // the day's backup folder
    int arquivos = 0;    // names handled: copied, skipped and failed alike
    QStringList falhas;  // one sentence per file (or folder) that failed, naming it
    bool ok() const { return falhas.isEmpty(); }
};

// "<pasta do programa>/Backup dd.mm.yyyy".
QString pastaDoBackup(const QString& pastaPrograma, const QDate& dia);

// True when the file starts with the SQLite header.
bool ehArquivoDados(const QString& caminho);

// Makes the backup (see above). Never throws.
ResultadoBackup fazBackup(const OpcoesBackup& opcoes);

// The message for the user: the success text, or the failure with every file that failed.
QString mensagemBackup(const ResultadoBackup& r);

}  // namespace cavoro
