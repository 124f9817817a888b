// The translation strings of a PPD as the print system reads them.
//
// libcups hands every translation string (of groups, options, choices,
// attributes, custom parameters and the NickName) over in UTF-8, converted
// from the file's LanguageEncoding, and from ISO Latin 1 when the file names
// none; a word it does not know leaves the bytes as they are.  The print
// system reads ISOLatin1, WindowsANSI, JIS83-RKSJ and UTF-8 as named and any
// other word, or none, as Mac Roman: the texts libcups read otherwise are
// turned back into the file's bytes and read again.
#pragma once

typedef struct ppd_file_s ppd_file_t;

// Rewrites the PPD's translation strings in place where libcups read them in
// another encoding than the print system does; a text that no longer fits
// its field is cut at a character boundary.  Does nothing for the encodings
// both read alike, or for none.
void PFPPDReadTextsInLanguageEncoding(ppd_file_t* ppd);
