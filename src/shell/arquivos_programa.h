#pragma once
// The program's data files, every area's, in the order they joined the program: the data layer
// learns from it which files a program folder holds (common/db.h, defineArquivosDoPrograma).
namespace cavoro {

// Gives the data layer the list. A data file added to the program goes at the end of the list,
// never between: a folder marked earlier then gets it made at its next start, while a file of the
// earlier list that goes missing is a damaged one.
void registraArquivosDoPrograma();

}  // namespace cavoro
