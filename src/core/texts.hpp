// Every text the program shows to the user, in UTF-8, exactly as it must appear.
#pragma once

namespace vantrel::texts {

inline constexpr const char* kApplicationTitle = "Vantrel";

// Check command.
inline constexpr const char* kCaptureFailedNotice =
    "すべてのメッセージを取得することに失敗しました。";
inline constexpr const char* kLaunchFailedMessage =
    "perlがインストールされていないかパスが取得できないっす";
inline constexpr const char* kLaunchFailedCaption = "（＾＾；";
inline constexpr const char* kDownloadQuestion = "perlのダウンロードサイトを開きますか";
inline constexpr const char* kCreateProcessFailed = "CreateProcess() failed!";
inline constexpr const char* kDownloadPagePath = "/Products/Download/Download.plex";
inline constexpr const char* kDownloadPageQuery = "id=ActivePerl";

// A check that runs in the window.
inline constexpr const char* kCheckStoppedNotice = "チェックを中止しました。";
inline constexpr const char* kCheckRunningFormat = "チェック中… %s 秒";
inline constexpr const char* kStopCaption = "&Stop";

// The one-line summary of a check's result.
inline constexpr const char* kSummarySyntaxOk = "syntax OK";
inline constexpr const char* kSummaryStopped = "stopped";
inline constexpr const char* kSummaryCompilationFailed = "compilation failed";
inline constexpr const char* kSummaryNoVerdict = "no verdict";
inline constexpr const char* kSummaryOneError = "1 error";
inline constexpr const char* kSummaryErrorsFormat = "%s errors";
inline constexpr const char* kSummaryOneWarning = "1 warning";
inline constexpr const char* kSummaryWarningsFormat = "%s warnings";
inline constexpr const char* kSummarySeparator = ", ";
inline constexpr const char* kSummaryLaunchFailed = "perl could not be started";
inline constexpr const char* kSummaryTooMuchOutput = "output too large";
inline constexpr const char* kSummaryCheckFailed = "check failed";
inline constexpr const char* kInstallHintFormat = "Install it with: %s";
inline constexpr const char* kModuleFolderHintFormat =
    "Found in the project under %s: add it with -I";

// A folder check: the progress beside the list, each row's summary column before or without
// a check's own summary, and the totals once it is over.
inline constexpr const char* kFolderRunningFormat = "チェック中… %s / %s";
inline constexpr const char* kFolderRowWaiting = "waiting";
inline constexpr const char* kFolderRowRunning = "checking…";
inline constexpr const char* kFolderRowNotChecked = "not checked";
inline constexpr const char* kFolderRowNotReadable = "not readable";
inline constexpr const char* kFolderOneFile = "1 file";
inline constexpr const char* kFolderFilesFormat = "%s files";
inline constexpr const char* kFolderTotalsSeparator = ": ";
inline constexpr const char* kFolderOkFormat = "%s OK";
inline constexpr const char* kFolderWithWarningsFormat = "%s with warnings";
inline constexpr const char* kFolderWithErrorsFormat = "%s with errors";
inline constexpr const char* kFolderNotReadableFormat = "%s not readable";
inline constexpr const char* kFolderNotCheckedFormat = "%s not checked";
inline constexpr const char* kFolderToCheckFormat = "%s to check";

// The result pane's menu, and Ctrl+Shift+C.
inline constexpr const char* kCopyCommandLineCaption = "Copy Command Line";

// Opening a message's file in the user's editor, and re-checking on save.
inline constexpr const char* kEditorFailedFormat = "エディタ %s を起動できませんでした。";
inline constexpr const char* kRecheckOnSaveCaption = "Re-check on save";

// Panes.
inline constexpr const char* kPaneTooLarge = "文字列の大きさが メモ の制限を越えました";

// Confirmation box.
inline constexpr const char* kConfirmCaption = "確認";
inline constexpr const char* kYesButton = "はい(&Y)";
inline constexpr const char* kNoButton = "いいえ(&N)";

// Last-chance error box at start-up.
inline constexpr const char* kApplicationErrorCaption = "アプリケーション エラー";

// Settings file.
inline constexpr const char* kCannotWriteFormat = "%s に書き込めません";

// The window.
inline constexpr const char* kPerlScriptLabel = "perl script";
inline constexpr const char* kStartOptionLabel = "perl.exe start option";
inline constexpr const char* kMessageLabel = "message from perl.exe";
inline constexpr const char* kOpenCaption = "&Open";
inline constexpr const char* kOpenFolderCaption = "Open &Folder";
// The columns of a folder check's list.
inline constexpr const char* kFileColumnCaption = "File";
inline constexpr const char* kVerdictColumnCaption = "Verdict";
// A folder check of a folder that cannot be read: the summary, and the pane's message.
inline constexpr const char* kSummaryFolderNotReadable = "folder not readable";
inline constexpr const char* kFolderNotReadableMessage = "フォルダを読み取れませんでした。";
// A folder with more files than a folder check takes: only the first ones (by path) are checked.
inline constexpr const char* kFolderCappedFormat =
    "ファイルが多すぎるため、パス順で最初の %s 個だけをチェックします。";
inline constexpr const char* kCheckCaption = "&Check";
inline constexpr const char* kCloseCaption = "Close(&X)";
inline constexpr const char* kOptionCheckWarnings = "-wc";
inline constexpr const char* kOptionCheck = "-c";
inline constexpr const char* kBannerNotice = "作者→";
inline constexpr const char* kOpenDialogFilter = "Perl scripts|*.cgi;*.pl";

} // namespace vantrel::texts
