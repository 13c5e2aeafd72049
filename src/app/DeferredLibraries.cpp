// The functions the program calls of the libraries it opens at their first use (see
// DeferredLibrary.h): each is declared by the library's own header, so a definition here that
// does not match it fails to compile. Linked into the executable in place of those libraries.
#include "app/DeferredLibrary.h"

#include <cups/cups.h>
#include <curl/curl.h>
#include <sane/sane.h>
#include <sql.h>
#include <xlsxwriter.h>
#include <zint.h>

#include <cstdarg>

using velmora::DeferredLibrary;

// Gives the linker ordinary C functions that pass their arguments on to a library object, which
// gets the function's address as a template argument and its name as a string. The call returns
// what the library returns; state, clean-up and order of calls stay with the caller.
// curl_easy_init becomes curl.call<&::curl_easy_init>("curl_easy_init"), where __VA_OPT__ drops
// the comma of an empty argument list. The address is that of the forwarder itself, so it can
// supply the signature, but a call through it would come straight back here.
#define VELMORA_FORWARD(library, function, ...) library.call<&::function>(#function __VA_OPT__(, ) __VA_ARGS__)

namespace velmora::deferred {

// One object per library, shared by its forwarders. The macro's first argument must name the
// library that owns the function: the compiler checks the signature, not this pairing. A parameter
// with the same name as one of these objects would hide it from the macro, hence names such as
// handle.
DeferredLibrary curl(VELMORA_SONAME_CURL);
DeferredLibrary cups(VELMORA_SONAME_CUPS);
DeferredLibrary sane(VELMORA_SONAME_SANE);
DeferredLibrary odbc(VELMORA_SONAME_ODBC);
DeferredLibrary xlsxwriter(VELMORA_SONAME_XLSXWRITER);
DeferredLibrary zint(VELMORA_SONAME_ZINT);

} // namespace velmora::deferred

using namespace velmora::deferred;

extern "C" {

// libcurl. Its two functions with a variable argument take one argument after the option,
// whose type the option's number gives, as curl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    va_list arguments;
    va_start(arguments, option);
    CURLcode code;
    // Option numbers are grouped by type in steps of 10,000. CURLOPT_TIMEOUT (13) is read as a
    // long, CURLOPT_URL (10002) falls to the last branch as a pointer, CURLOPT_WRITEFUNCTION
    // (20011) is a function pointer and CURLOPT_INFILESIZE_LARGE (30115) a curl_off_t. The
    // argument must really have that type, so a number for the first group is passed as 30L, not
    // 30.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = VELMORA_FORWARD(curl, curl_easy_setopt, handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_OFF_T && option >= CURLOPTTYPE_FUNCTIONPOINT)
        code = VELMORA_FORWARD(curl, curl_easy_setopt, handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB && option >= CURLOPTTYPE_OFF_T)
        code = VELMORA_FORWARD(curl, curl_easy_setopt, handle, option, va_arg(arguments, curl_off_t));
    else // objects, strings, lists and blobs
        code = VELMORA_FORWARD(curl, curl_easy_setopt, handle, option, va_arg(arguments, void*));
    // The result is kept in a variable because va_end has to run before the function returns.
    va_end(arguments);
    return code;
}

// Every answer is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    va_list arguments;
    va_start(arguments, info);
    // The pointer's target type does not matter here: a long* for the response code and a char**
    // for the effective URL both travel as void*, and libcurl writes through it by the info
    // number.
    const CURLcode code = VELMORA_FORWARD(curl, curl_easy_getinfo, handle, info, va_arg(arguments, void*));
    va_end(arguments);
    return code;
}

CURLcode curl_global_init(long flags) { return VELMORA_FORWARD(curl, curl_global_init, flags); }
CURL* curl_easy_init() { return VELMORA_FORWARD(curl, curl_easy_init); }
void curl_easy_cleanup(CURL* handle) { VELMORA_FORWARD(curl, curl_easy_cleanup, handle); }
CURLcode curl_easy_perform(CURL* handle) { return VELMORA_FORWARD(curl, curl_easy_perform, handle); }
void curl_easy_reset(CURL* handle) { VELMORA_FORWARD(curl, curl_easy_reset, handle); }
// The text is a constant inside libcurl: the caller must not free it.
const char* curl_easy_strerror(CURLcode code) { return VELMORA_FORWARD(curl, curl_easy_strerror, code); }
curl_mime* curl_mime_init(CURL* handle) { return VELMORA_FORWARD(curl, curl_mime_init, handle); }
void curl_mime_free(curl_mime* mime) { VELMORA_FORWARD(curl, curl_mime_free, mime); }
curl_mimepart* curl_mime_addpart(curl_mime* mime) { return VELMORA_FORWARD(curl, curl_mime_addpart, mime); }
// The size goes through unchanged, so CURL_ZERO_TERMINATED, the largest size_t, still tells
// libcurl to measure the text itself.
CURLcode curl_mime_data(curl_mimepart* section, const char* data, size_t size)
{
    return VELMORA_FORWARD(curl, curl_mime_data, section, data, size);
}
CURLcode curl_mime_encoder(curl_mimepart* section, const char* encoding)
{
    return VELMORA_FORWARD(curl, curl_mime_encoder, section, encoding);
}
// Also sets the part's remote file name from the path, so a different name has to be set with
// curl_mime_filename after this call.
CURLcode curl_mime_filedata(curl_mimepart* section, const char* file)
{
    return VELMORA_FORWARD(curl, curl_mime_filedata, section, file);
}
CURLcode curl_mime_filename(curl_mimepart* section, const char* file)
{
    return VELMORA_FORWARD(curl, curl_mime_filename, section, file);
}
CURLcode curl_mime_type(curl_mimepart* section, const char* type) { return VELMORA_FORWARD(curl, curl_mime_type, section, type); }
CURLM* curl_multi_init() { return VELMORA_FORWARD(curl, curl_multi_init); }
CURLMcode curl_multi_cleanup(CURLM* multi) { return VELMORA_FORWARD(curl, curl_multi_cleanup, multi); }
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    return VELMORA_FORWARD(curl, curl_multi_add_handle, multi, handle);
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    return VELMORA_FORWARD(curl, curl_multi_remove_handle, multi, handle);
}
// The message belongs to the multi handle and is lost once its easy handle is removed, so copy the
// result out first.
CURLMsg* curl_multi_info_read(CURLM* multi, int* left) { return VELMORA_FORWARD(curl, curl_multi_info_read, multi, left); }
CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    return VELMORA_FORWARD(curl, curl_multi_perform, multi, running);
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
    return VELMORA_FORWARD(curl, curl_multi_poll, multi, extra, count, timeoutMs, ready);
}
CURLMcode curl_multi_timeout(CURLM* multi, long* ms) { return VELMORA_FORWARD(curl, curl_multi_timeout, multi, ms); }
// Returns the head of the list, or null on failure with the old list untouched. Keep the old
// pointer until the result is checked, or the list leaks.
curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    return VELMORA_FORWARD(curl, curl_slist_append, list, text);
}
void curl_slist_free_all(curl_slist* list) { VELMORA_FORWARD(curl, curl_slist_free_all, list); }

// CUPS
int cupsAddOption(const char* name, const char* value, int count, cups_option_t** options)
{
    // Returns the new number of options and may move the array, hence the pointer to a pointer.
    // Start with 0 and a null array: a first option gives 1, and setting the same name again
    // replaces it and still gives 1.
    return VELMORA_FORWARD(cups, cupsAddOption, name, value, count, options);
}
// The count must be the last one cupsAddOption returned, as the array carries no length.
void cupsFreeOptions(int count, cups_option_t* options) { VELMORA_FORWARD(cups, cupsFreeOptions, count, options); }
void cupsFreeDests(int count, cups_dest_t* dests) { VELMORA_FORWARD(cups, cupsFreeDests, count, dests); }
cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance)
{
    return VELMORA_FORWARD(cups, cupsGetNamedDest, http, name, instance);
}
// Holds the outcome of the latest request, so read it straight after the call that failed.
const char* cupsLastErrorString() { return VELMORA_FORWARD(cups, cupsLastErrorString); }
void cupsSetServer(const char* server) { VELMORA_FORWARD(cups, cupsSetServer, server); }
// Answers 1 for success and 0 for failure, unlike cupsCancelJob2, which returns an IPP status.
int cupsCancelJob(const char* name, int job) { return VELMORA_FORWARD(cups, cupsCancelJob, name, job); }
ipp_status_t cupsCancelJob2(http_t* http, const char* name, int job, int purge)
{
    return VELMORA_FORWARD(cups, cupsCancelJob2, http, name, job, purge);
}
// Returns the job number, or 0 on failure. A streamed job goes on with cupsStartDocument,
// cupsWriteRequestData for each block and cupsFinishDocument; last is 1 for the job's final
// document.
int cupsCreateJob(http_t* http, const char* name, const char* title, int count, cups_option_t* options)
{
    return VELMORA_FORWARD(cups, cupsCreateJob, http, name, title, count, options);
}
http_status_t cupsStartDocument(http_t* http, const char* name, int job, const char* document, const char* format,
                                int last)
{
    return VELMORA_FORWARD(cups, cupsStartDocument, http, name, job, document, format, last);
}
// HTTP_STATUS_CONTINUE is the success answer here, not HTTP_STATUS_OK.
http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length)
{
    return VELMORA_FORWARD(cups, cupsWriteRequestData, http, buffer, length);
}
ipp_status_t cupsFinishDocument(http_t* http, const char* name) { return VELMORA_FORWARD(cups, cupsFinishDocument, http, name); }
int cupsPrintFile2(http_t* http, const char* name, const char* file, const char* title, int count,
                   cups_option_t* options)
{
    return VELMORA_FORWARD(cups, cupsPrintFile2, http, name, file, title, count, options);
}

// SANE
SANE_Status sane_init(SANE_Int* version, SANE_Auth_Callback authorize) { return VELMORA_FORWARD(sane, sane_init, version, authorize); }
void sane_exit() { VELMORA_FORWARD(sane, sane_exit); }
// The list ends with a null pointer and belongs to SANE. It stays valid until the next call of
// this function or sane_exit, so copy names that are kept longer.
SANE_Status sane_get_devices(const SANE_Device*** devices, SANE_Bool localOnly)
{
    return VELMORA_FORWARD(sane, sane_get_devices, devices, localOnly);
}
SANE_Status sane_open(SANE_String_Const name, SANE_Handle* handle) { return VELMORA_FORWARD(sane, sane_open, name, handle); }
void sane_close(SANE_Handle handle) { VELMORA_FORWARD(sane, sane_close, handle); }
// Option 0 holds the number of options; an index out of range gives null.
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle handle, SANE_Int option)
{
    return VELMORA_FORWARD(sane, sane_get_option_descriptor, handle, option);
}
// The answer in info can say that the other options changed, in which case descriptors read
// earlier have to be fetched again.
SANE_Status sane_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info)
{
    return VELMORA_FORWARD(sane, sane_control_option, handle, option, action, value, info);
}
SANE_Status sane_get_parameters(SANE_Handle handle, SANE_Parameters* parameters)
{
    return VELMORA_FORWARD(sane, sane_get_parameters, handle, parameters);
}
SANE_Status sane_start(SANE_Handle handle) { return VELMORA_FORWARD(sane, sane_start, handle); }
// May deliver fewer bytes than size, so go by length. The end of a frame comes as the status
// SANE_STATUS_EOF, not as an error.
SANE_Status sane_read(SANE_Handle handle, SANE_Byte* data, SANE_Int size, SANE_Int* length)
{
    return VELMORA_FORWARD(sane, sane_read, handle, data, size, length);
}
// Also needed after a scan that ran to its end, to release the device for the next one.
void sane_cancel(SANE_Handle handle) { VELMORA_FORWARD(sane, sane_cancel, handle); }
SANE_Status sane_set_io_mode(SANE_Handle handle, SANE_Bool nonBlocking)
{
    return VELMORA_FORWARD(sane, sane_set_io_mode, handle, nonBlocking);
}
SANE_Status sane_get_select_fd(SANE_Handle handle, SANE_Int* fd) { return VELMORA_FORWARD(sane, sane_get_select_fd, handle, fd); }

// ODBC: the statement time-out on the server connection.
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT statement, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    // For integer attributes the pointer is the number itself: a time-out of 30 seconds arrives as
    // the pointer value 30, so it must be passed on and never dereferenced.
    return VELMORA_FORWARD(odbc, SQLSetStmtAttr, statement, attribute, value, length);
}

// libxlsxwriter
lxw_workbook* workbook_new_opt(const char* file, lxw_workbook_options* options)
{
    return VELMORA_FORWARD(xlsxwriter, workbook_new_opt, file, options);
}
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* name)
{
    return VELMORA_FORWARD(xlsxwriter, workbook_add_worksheet, workbook, name);
}
// The format belongs to the workbook and is freed with it.
lxw_format* workbook_add_format(lxw_workbook* workbook) { return VELMORA_FORWARD(xlsxwriter, workbook_add_format, workbook); }
// Writes the file and frees the workbook, also when it returns an error, so the pointer is dead
// afterwards. lxw_workbook_free is for a workbook given up without closing.
lxw_error workbook_close(lxw_workbook* workbook) { return VELMORA_FORWARD(xlsxwriter, workbook_close, workbook); }
void lxw_workbook_free(lxw_workbook* workbook) { VELMORA_FORWARD(xlsxwriter, lxw_workbook_free, workbook); }
char* lxw_strerror(lxw_error error) { return VELMORA_FORWARD(xlsxwriter, lxw_strerror, error); }
void format_set_align(lxw_format* format, uint8_t alignment) { VELMORA_FORWARD(xlsxwriter, format_set_align, format, alignment); }
void format_set_bg_color(lxw_format* format, lxw_color_t color) { VELMORA_FORWARD(xlsxwriter, format_set_bg_color, format, color); }
void format_set_bold(lxw_format* format) { VELMORA_FORWARD(xlsxwriter, format_set_bold, format); }
void format_set_border(lxw_format* format, uint8_t style) { VELMORA_FORWARD(xlsxwriter, format_set_border, format, style); }
void format_set_font_color(lxw_format* format, lxw_color_t color)
{
    VELMORA_FORWARD(xlsxwriter, format_set_font_color, format, color);
}
void format_set_font_name(lxw_format* format, const char* name) { VELMORA_FORWARD(xlsxwriter, format_set_font_name, format, name); }
void format_set_font_size(lxw_format* format, double size) { VELMORA_FORWARD(xlsxwriter, format_set_font_size, format, size); }
void format_set_num_format(lxw_format* format, const char* text)
{
    VELMORA_FORWARD(xlsxwriter, format_set_num_format, format, text);
}
void format_set_pattern(lxw_format* format, uint8_t index) { VELMORA_FORWARD(xlsxwriter, format_set_pattern, format, index); }
void format_set_text_wrap(lxw_format* format) { VELMORA_FORWARD(xlsxwriter, format_set_text_wrap, format); }
lxw_error worksheet_set_column(lxw_worksheet* sheet, lxw_col_t first, lxw_col_t last, double width, lxw_format* format)
{
    return VELMORA_FORWARD(xlsxwriter, worksheet_set_column, sheet, first, last, width, format);
}
// Rows and columns count from 0 and both ends are included: 0, 0, 0, 3 merges A1 to D1. A range of
// a single cell is refused with an error.
lxw_error worksheet_merge_range(lxw_worksheet* sheet, lxw_row_t firstRow, lxw_col_t firstCol, lxw_row_t lastRow,
                                lxw_col_t lastCol, const char* text, lxw_format* format)
{
    return VELMORA_FORWARD(xlsxwriter, worksheet_merge_range, sheet, firstRow, firstCol, lastRow, lastCol, text, format);
}
// Has an effect only with a format; without one no cell is stored.
lxw_error worksheet_write_blank(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, lxw_format* format)
{
    return VELMORA_FORWARD(xlsxwriter, worksheet_write_blank, sheet, row, col, format);
}
lxw_error worksheet_write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, double number, lxw_format* format)
{
    return VELMORA_FORWARD(xlsxwriter, worksheet_write_number, sheet, row, col, number, format);
}
lxw_error worksheet_write_string(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const char* text, lxw_format* format)
{
    return VELMORA_FORWARD(xlsxwriter, worksheet_write_string, sheet, row, col, text, format);
}
// The library does not calculate formulas, so result is stored as the value shown until a program
// recalculates: for =A1+A2 over 2 and 3, pass 5.
lxw_error worksheet_write_formula_num(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const char* formula,
                                      lxw_format* format, double result)
{
    return VELMORA_FORWARD(xlsxwriter, worksheet_write_formula_num, sheet, row, col, formula, format, result);
}

// libzint
zint_symbol* ZBarcode_Create() { return VELMORA_FORWARD(zint, ZBarcode_Create); }
void ZBarcode_Delete(zint_symbol* symbol) { VELMORA_FORWARD(zint, ZBarcode_Delete, symbol); }
// Values from ZINT_ERROR upwards are failures; lower non-zero ones are warnings and still leave a
// symbol. The bitmap lives in the symbol, so use it before ZBarcode_Delete.
int ZBarcode_Encode_and_Buffer_Vector(zint_symbol* symbol, const unsigned char* source, int length, int rotation)
{
    return VELMORA_FORWARD(zint, ZBarcode_Encode_and_Buffer_Vector, symbol, source, length, rotation);
}

} // extern "C"
