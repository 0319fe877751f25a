<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AnalysisExport</name>
    <message>
        <source>line %1 is not a record of a download: &quot;%2&quot;</source>
        <translation>line %1 is not a record of a download: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the listing&apos;s first line gives no counts per G (&quot;Start Year=... @1G=n&quot; with n above 0)</source>
        <translation>the listing&apos;s first line gives no counts per G (&quot;Start Year=... @1G=n&quot; with n above 0)</translation>
    </message>
</context>
<context>
    <name>DeviceManager</name>
    <message>
        <source>Serial ports</source>
        <translation>Serial ports</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>USB vendor</source>
        <translation>USB vendor</translation>
    </message>
    <message>
        <source>USB product</source>
        <translation>USB product</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Serial</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not a whole number</translation>
    </message>
</context>
<context>
    <name>DownloadArchiving</name>
    <message>
        <source>Add CSV files loaded into the window to the recording archive too?
This is asked once; the answer is remembered.</source>
        <translation>Add CSV files loaded into the window to the recording archive too?
This is asked once; the answer is remembered.</translation>
    </message>
</context>
<context>
    <name>EventsWindow</name>
    <message>
        <source>イベント</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>しきい値(&amp;T) (g):</source>
        <translation>&amp;Threshold (g):</translation>
    </message>
    <message>
        <source>並び順(&amp;O):</source>
        <translation>&amp;Order:</translation>
    </message>
    <message>
        <source>時刻順</source>
        <translation>By time</translation>
    </message>
    <message>
        <source>ピークの大きい順</source>
        <translation>By peak, largest first</translation>
    </message>
    <message>
        <source>レポート(&amp;R)...</source>
        <translation>&amp;Report...</translation>
    </message>
    <message>
        <source>あり</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>継続時間</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>合成 (g)</source>
        <translation>Vector (g)</translation>
    </message>
    <message>
        <source>軸</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>温度 (°C)</source>
        <translation>Temp. (°C)</translation>
    </message>
    <message>
        <source>不規則</source>
        <translation>Irregular</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>en</translation>
    </message>
    <message>
        <source>サンプル数</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>%1 (間隔の中央値 %2)</source>
        <translation>%1 (median step %2)</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>max</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>min</translation>
    </message>
    <message>
        <source>平均温度 (°C)</source>
        <translation>Mean temperature (°C)</translation>
    </message>
    <message>
        <source>最大の合成値</source>
        <translation>Largest vector sum</translation>
    </message>
    <message>
        <source>イベント数</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>%1 (しきい値以上 %2)</source>
        <translation>%1 (%2 above the threshold)</translation>
    </message>
    <message>
        <source>ピーク分布</source>
        <translation>Event peaks</translation>
    </message>
    <message>
        <source>1G あたりのカウント数</source>
        <translation>Counts per G</translation>
    </message>
    <message>
        <source>%1 (一覧に記載がないため仮定)</source>
        <translation>%1 (assumed: the listing names none)</translation>
    </message>
    <message>
        <source>PDF 文書 (*.pdf)|*.pdf</source>
        <translation>PDF documents (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>レポートを保存できません: %1</source>
        <translation>The report cannot be saved: %1</translation>
    </message>
</context>
<context>
    <name>FirmwareLoader</name>
    <message>
        <source>ファームウェアの書き換えをします。終了するまで操作しないでください。</source>
        <translation>The firmware is being rewritten. Do not touch anything until it has finished.</translation>
    </message>
    <message>
        <source>このプログラムが持っているのは試験用の代用イメージ (%1) で、本物のファームウェアではありません。
実際に使うロガーに書き込むと、そのロガーは動かなくなります。
試験用のロガーに送りますか？

This build carries a stand-in test image, not the logger&apos;s firmware. Send it to a test logger?</source>
        <translation>This program carries a stand-in test image (%1), not the real firmware.
A logger in real use that is given it stops working.
Send it to a test logger?</translation>
    </message>
    <message>
        <source>ファームウェアの書き換えを中止しました。
</source>
        <translation>The firmware update was stopped.
</translation>
    </message>
    <message>
        <source>ロガーがローダーに入りません (&quot;e&quot; の後の &quot;#&quot; が届きません)。

Firmware update stopped: the logger did not enter its loader.</source>
        <translation>The logger does not enter its loader (no &quot;#&quot; came after &quot;e&quot;).</translation>
    </message>
    <message>
        <source>%1 行目 (0 から数えて、全 %2 行) への応答がありません。
ロガーを確かめて、もう一度「更新」を押してください。

Firmware update stopped: no answer to line %1 of %2.</source>
        <translation>No answer to line %1 (counted from 0, of %2 lines).
Check the logger and press &quot;Upd&quot; again.</translation>
    </message>
    <message>
        <source>全 %1 行を送りましたが、終了の応答 &quot;M&quot; が届きません。

Firmware update stopped: every line was sent, but the logger did not report its restart (&quot;M&quot;).</source>
        <translation>All %1 lines were sent, but the logger did not report its restart (&quot;M&quot;).</translation>
    </message>
    <message>
        <source>err</source>
        <translation>err</translation>
    </message>
</context>
<context>
    <name>GraphFigure</name>
    <message>
        <source>1 目盛 %1</source>
        <translation>%1 a division</translation>
    </message>
</context>
<context>
    <name>GraphPainter</name>
    <message>
        <source>start= %1end=%2</source>
        <translation>start= %1end=%2</translation>
    </message>
    <message>
        <source>&apos;C (G*10)</source>
        <translation>&apos;C (G*10)</translation>
    </message>
    <message>
        <source>RH(G*10)</source>
        <translation>RH(G*10)</translation>
    </message>
</context>
<context>
    <name>GraphPrint</name>
    <message>
        <source>印刷を開始できません: %1</source>
        <translation>Cannot start printing: %1</translation>
    </message>
    <message>
        <source>印刷できませんでした: %1</source>
        <translation>Printing failed: %1</translation>
    </message>
    <message>
        <source>画像を作れませんでした: %1</source>
        <translation>Could not make the picture: %1</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)|*.png|SVG 画像 (*.svg)|*.svg</source>
        <translation>PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg</translation>
    </message>
</context>
<context>
    <name>GraphWindow</name>
    <message>
        <source>1G あたりのカウント数 %1 は使えません。%2 のまま表示します</source>
        <translation>Counts per 1 G of %1 cannot be used. The graph keeps showing %2.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は 1 以上の整数で入力してください</source>
        <translation>Enter a whole number of 1 or more instead of &apos;%1&apos;</translation>
    </message>
    <message>
        <source>一覧の %1 行のうち、グラフには最初の %2 行を描きます</source>
        <translation>The graph shows the first %2 of the listing&apos;s %1 lines.</translation>
    </message>
    <message>
        <source>この一覧にはグラフにする記録がありません</source>
        <translation>The listing holds no records to graph.</translation>
    </message>
</context>
<context>
    <name>IdWaitDialogs</name>
    <message>
        <source>1 から 99 までの整数を入力してください</source>
        <translation>Enter a number from 1 to 99.</translation>
    </message>
    <message>
        <source>0 から 99 までの整数を入力してください</source>
        <translation>Enter a number from 0 to 99.</translation>
    </message>
</context>
<context>
    <name>LinkSession</name>
    <message>
        <source>%1 is in use by %2.</source>
        <translation>%1 is in use by %2.</translation>
    </message>
</context>
<context>
    <name>ListingArchive</name>
    <message>
        <source>the archive&apos;s location cannot be used</source>
        <translation>the archive&apos;s location cannot be used</translation>
    </message>
    <message>
        <source>Qt&apos;s database driver for the archive is not installed</source>
        <translation>Qt&apos;s database driver for the archive is not installed</translation>
    </message>
    <message>
        <source>no lab server is named for the archive</source>
        <translation>no lab server is named for the archive</translation>
    </message>
    <message>
        <source>the archive file or its folder cannot be made or opened</source>
        <translation>the archive file or its folder cannot be made or opened</translation>
    </message>
    <message>
        <source>the lab&apos;s archive server cannot be reached</source>
        <translation>the lab&apos;s archive server cannot be reached</translation>
    </message>
    <message>
        <source>the archive file is damaged or is no recording archive; it is left untouched</source>
        <translation>the archive file is damaged or is no recording archive; it is left untouched</translation>
    </message>
    <message>
        <source>the archive was written by a newer program; it is left untouched</source>
        <translation>the archive was written by a newer program; it is left untouched</translation>
    </message>
    <message>
        <source>the archive can be read but not written</source>
        <translation>the archive can be read but not written</translation>
    </message>
    <message>
        <source>the disk that holds the archive is full</source>
        <translation>the disk that holds the archive is full</translation>
    </message>
    <message>
        <source>another program held the archive too long</source>
        <translation>another program held the archive too long</translation>
    </message>
    <message>
        <source>the listing is larger than the archive takes</source>
        <translation>the listing is larger than the archive takes</translation>
    </message>
    <message>
        <source>no archived recording has that number</source>
        <translation>no archived recording has that number</translation>
    </message>
    <message>
        <source>the archived recording&apos;s bytes are damaged</source>
        <translation>the archived recording&apos;s bytes are damaged</translation>
    </message>
    <message>
        <source>the archive&apos;s database refused the change</source>
        <translation>the archive&apos;s database refused the change</translation>
    </message>
    <message>
        <source>The recording is in the lab&apos;s archive; this PC&apos;s copy could not be kept: %1.</source>
        <translation>The recording is in the lab&apos;s archive; this PC&apos;s copy could not be kept: %1.</translation>
    </message>
    <message>
        <source>The recording is kept in this PC&apos;s archive and goes to the lab&apos;s server with the next sync (zorv archive sync): %1.</source>
        <translation>The recording is kept in this PC&apos;s archive and goes to the lab&apos;s server with the next sync (zorv archive sync): %1.</translation>
    </message>
    <message>
        <source>The recording could not be archived: %1. The listing itself is kept.</source>
        <translation>The recording could not be archived: %1. The listing itself is kept.</translation>
    </message>
    <message>
        <source>This PC&apos;s archive: %1.</source>
        <translation>This PC&apos;s archive: %1.</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>complete</translation>
    </message>
    <message>
        <source>partial: the logger stopped answering</source>
        <translation>partial: the logger stopped answering</translation>
    </message>
    <message>
        <source>partial: the logger was unplugged</source>
        <translation>partial: the logger was unplugged</translation>
    </message>
    <message>
        <source>partial: fewer records than announced</source>
        <translation>partial: fewer records than announced</translation>
    </message>
    <message>
        <source>partial: stopped by the user</source>
        <translation>partial: stopped by the user</translation>
    </message>
    <message>
        <source>not known (a saved file)</source>
        <translation>not known (a saved file)</translation>
    </message>
</context>
<context>
    <name>ListingFile</name>
    <message>
        <source>The file is too large for the listing (more than %1 MB).</source>
        <translation>The file is too large for the listing (more than %1 MB).</translation>
    </message>
</context>
<context>
    <name>ListingFiles</name>
    <message>
        <source>CSV files</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>Analysis CSV, UTF-8</source>
        <translation>Analysis CSV, UTF-8</translation>
    </message>
    <message>
        <source>text</source>
        <translation>text</translation>
    </message>
</context>
<context>
    <name>ListingView</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>LoggerModel</name>
    <message>
        <source>0.5秒</source>
        <translation>0.5 s</translation>
    </message>
    <message>
        <source>0.16秒</source>
        <translation>0.16 s</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Running</translation>
    </message>
</context>
<context>
    <name>OnlineCapture</name>
    <message>
        <source>The logger stopped sending: the capture ended with %1 samples.</source>
        <translation>The logger stopped sending: the capture ended with %1 samples.</translation>
    </message>
    <message>
        <source>5msec</source>
        <translation>5msec</translation>
    </message>
    <message>
        <source>オンラインデータ取得します。秒数を指定してください</source>
        <translation>Capturing online data. Enter the number of seconds.</translation>
    </message>
</context>
<context>
    <name>PortOpenMessage</name>
    <message>
        <source>Cannot open port %1: %2</source>
        <translation>Cannot open port %1: %2</translation>
    </message>
    <message>
        <source>This user may not open the port. Install the zorv-updater package, whose udev rule lets the logged-in user open the logger&apos;s port, unplug the logger, plug it in again and press &quot;%1&quot;. Or add the user to the &quot;dialout&quot; group (sudo adduser $USER dialout), log out and in again, and start the program again.</source>
        <translation>This user may not open the port. Install the zorv-updater package, whose udev rule lets the logged-in user open the logger&apos;s port, unplug the logger, plug it in again and press &quot;%1&quot;. Or add the user to the &quot;dialout&quot; group (sudo adduser $USER dialout), log out and in again, and start the program again.</translation>
    </message>
    <message>
        <source>Another program is using the port. Close it, or unplug the logger and plug it in again, then press &quot;%1&quot;.</source>
        <translation>Another program is using the port. Close it, or unplug the logger and plug it in again, then press &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The port has gone. Check the logger&apos;s USB cable, plug it in again and press &quot;%1&quot;.</source>
        <translation>The port has gone. Check the logger&apos;s USB cable, plug it in again and press &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>PortPicker</name>
    <message>
        <source>Select a serial port</source>
        <translation>Select a serial port</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
</context>
<context>
    <name>QtComPort</name>
    <message>
        <source>No port selected</source>
        <translation>No port selected</translation>
    </message>
    <message>
        <source>Cannot write to port %1: %2</source>
        <translation>Cannot write to port %1: %2</translation>
    </message>
</context>
<context>
    <name>RecordDownload</name>
    <message>
        <source>The logger stopped answering: the download ended with %1 records.</source>
        <translation>The logger stopped answering: the download ended with %1 records.</translation>
    </message>
    <message>
        <source>時間不整合</source>
        <translation>Time inconsistency</translation>
    </message>
</context>
<context>
    <name>RecordingsWindow</name>
    <message>
        <source>記録一覧</source>
        <translation>Recordings</translation>
    </message>
    <message>
        <source>本体番号</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>開始日</source>
        <translation>From</translation>
    </message>
    <message>
        <source>終了日</source>
        <translation>To</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>メモに含む文字</source>
        <translation>Note contains</translation>
    </message>
    <message>
        <source>取得日時</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>機種</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>最初の記録</source>
        <translation>First sample</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>記録数</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>メモ編集</source>
        <translation>Edit note</translation>
    </message>
    <message>
        <source>CSV出力</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>解析CSV出力</source>
        <translation>Export analysis</translation>
    </message>
    <message>
        <source>レポート出力</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1日 %2</source>
        <translation>%1d %2</translation>
    </message>
    <message>
        <source>途中</source>
        <translation>Partial</translation>
    </message>
    <message numerus="yes">
        <source>%n 件</source>
        <translation>
            <numerusform>%n recording</numerusform>
            <numerusform>%n recordings</numerusform>
        </translation>
    </message>
    <message>
        <source>This PC&apos;s archive; the lab&apos;s server: %1</source>
        <translation>This PC&apos;s archive; the lab&apos;s server: %1</translation>
    </message>
    <message>
        <source>記録のメモ（出荷番号、試験番号など）</source>
        <translation>The recording&apos;s note (a shipment or test reference)</translation>
    </message>
    <message>
        <source>Analysis CSV, UTF-8</source>
        <translation>Analysis CSV, UTF-8</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>%1 に保存しました</source>
        <translation>Saved as %1</translation>
    </message>
    <message>
        <source>この記録をアーカイブから削除しますか？
%1</source>
        <translation>Delete this recording from the archive?
%1</translation>
    </message>
</context>
<context>
    <name>ReservationRules</name>
    <message>
        <source>うるう年ですか？</source>
        <translation>Is it a leap year?</translation>
    </message>
    <message>
        <source>その日は指定できません</source>
        <translation>That day cannot be chosen</translation>
    </message>
    <message>
        <source>来年の話ですけど、よいですか？</source>
        <translation>That is next year. Is that right?</translation>
    </message>
    <message>
        <source>ずいぶんさきですけど、よいですか？</source>
        <translation>That is a long way ahead. Is that right?</translation>
    </message>
    <message>
        <source>予約日時が長すぎます（18文字まで）</source>
        <translation>The scheduled start is too long (18 characters at most)</translation>
    </message>
    <message>
        <source>予約日時には数字だけを指定してください</source>
        <translation>Use only digits for the scheduled start</translation>
    </message>
</context>
<context>
    <name>RunHandler</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>StartControl</name>
    <message>
        <source>今すぐ開始</source>
        <translation>Start now</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>予約開始</source>
        <translation>Sched.</translation>
    </message>
</context>
<context>
    <name>StatusHandling</name>
    <message>
        <source>データ数不具合</source>
        <translation>Bad record count</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>接&lt;-&gt;続</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>close</source>
        <translation>close</translation>
    </message>
    <message>
        <source>DeviceManager</source>
        <translation>DeviceManager</translation>
    </message>
    <message>
        <source>取得</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>モニタ</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>準備</source>
        <translation>Prep</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Chk</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Upd</translation>
    </message>
    <message>
        <source>Xaxis</source>
        <translation>Xaxis</translation>
    </message>
    <message>
        <source>Yaxis</source>
        <translation>Yaxis</translation>
    </message>
    <message>
        <source>Zaxis</source>
        <translation>Zaxis</translation>
    </message>
    <message>
        <source>やりなおし</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>閾値</source>
        <translation>Thr.</translation>
    </message>
    <message>
        <source>記録間隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>MODEL</source>
        <translation>MODEL</translation>
    </message>
    <message>
        <source>サンプリング周期</source>
        <translation>Sampling</translation>
    </message>
    <message>
        <source>記録開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>  RUN</source>
        <translation>  RUN</translation>
    </message>
    <message>
        <source>本体番号</source>
        <translation>Unit No</translation>
    </message>
    <message>
        <source>閾値超検出</source>
        <translation>Over-thr.</translation>
    </message>
    <message>
        <source>BZ-ON</source>
        <translation>BZ-ON</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>予約日時</source>
        <translation>Sched.</translation>
    </message>
    <message>
        <source>データ数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>開始年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>新規開始</source>
        <translation>New</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>StandBy</source>
        <translation>StandBy</translation>
    </message>
    <message>
        <source>時間表示</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Sav.</translation>
    </message>
    <message>
        <source>ハザード</source>
        <translation>Hazard</translation>
    </message>
    <message>
        <source>Gravity</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>エンドレス</source>
        <translation>Endless</translation>
    </message>
    <message>
        <source>100hz</source>
        <translation>100hz</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Disp</translation>
    </message>
    <message>
        <source>5ms</source>
        <translation>5ms</translation>
    </message>
    <message>
        <source>調整用-&gt;</source>
        <translation>Adjust-&gt;</translation>
    </message>
    <message>
        <source>確認2</source>
        <translation>Chk2</translation>
    </message>
    <message>
        <source>検出値</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>ポーリング間隔</source>
        <translation>Poll interval</translation>
    </message>
    <message>
        <source>受信残り</source>
        <translation>Rx left</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>ファームウェア</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>シリアルポート</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>↓ / ↑: 下段の表示
Ctrl+Shift+S: 調整・サービス欄の表示</source>
        <translation>↓ / ↑: show the lower part
Ctrl+Shift+S: show the adjustment and service column</translation>
    </message>
    <message>
        <source>もどる</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>待機</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>接続</source>
        <translation>Linked</translation>
    </message>
    <message>
        <source>BZ-OFF</source>
        <translation>BZ-OFF</translation>
    </message>
    <message>
        <source>接&lt;-&gt;続</source>
        <comment>full text</comment>
        <translation>Link: connect to the logger. Wait: the logger answered. Linked: connected.</translation>
    </message>
    <message>
        <source>取得</source>
        <comment>full text</comment>
        <translation>Get the logger&apos;s recording</translation>
    </message>
    <message>
        <source>モニタ</source>
        <comment>full text</comment>
        <translation>Live: watch live readings. Back: back to the settings.</translation>
    </message>
    <message>
        <source>準備</source>
        <comment>full text</comment>
        <translation>Prepare the firmware update</translation>
    </message>
    <message>
        <source>確認</source>
        <comment>full text</comment>
        <translation>Check the logger&apos;s loader</translation>
    </message>
    <message>
        <source>更新</source>
        <comment>full text</comment>
        <translation>Update the firmware</translation>
    </message>
    <message>
        <source>閾値</source>
        <comment>full text</comment>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>サンプリング周期</source>
        <comment>full text</comment>
        <translation>Sampling period</translation>
    </message>
    <message>
        <source>本体番号</source>
        <comment>full text</comment>
        <translation>Unit number (double-click: set the ID)</translation>
    </message>
    <message>
        <source>閾値超検出</source>
        <comment>full text</comment>
        <translation>Threshold-exceeded detection</translation>
    </message>
    <message>
        <source>開始設定</source>
        <comment>full text</comment>
        <translation>Start setting: the waiting time</translation>
    </message>
    <message>
        <source>予約日時</source>
        <comment>full text</comment>
        <translation>Scheduled start: month/day hour:minute (double-click: show the time)</translation>
    </message>
    <message>
        <source>データ数</source>
        <comment>full text</comment>
        <translation>Record count</translation>
    </message>
    <message>
        <source>開始年</source>
        <comment>full text</comment>
        <translation>Start year of the records</translation>
    </message>
    <message>
        <source>新規開始</source>
        <comment>full text</comment>
        <translation>New start with the PC&apos;s date and time</translation>
    </message>
    <message>
        <source>時間表示</source>
        <comment>full text</comment>
        <translation>Show the logger&apos;s time</translation>
    </message>
    <message>
        <source>保存</source>
        <comment>full text</comment>
        <translation>Save the listing</translation>
    </message>
    <message>
        <source>表示</source>
        <comment>full text</comment>
        <translation>Display value</translation>
    </message>
    <message>
        <source>確認2</source>
        <comment>full text</comment>
        <translation>Check 2: read the status again</translation>
    </message>
    <message>
        <source>検出値</source>
        <comment>full text</comment>
        <translation>Send the threshold again</translation>
    </message>
    <message>
        <source>受信残り</source>
        <comment>full text</comment>
        <translation>What is left of the last answer</translation>
    </message>
    <message>
        <source>メモ</source>
        <comment>full text</comment>
        <translation>Memo</translation>
    </message>
    <message>
        <source>接続時刻: ロガーを接続したときのPCの時計
（その後に予約した開始時刻）。
ロガーは予約開始の時刻を報告しません。
ダブルクリック: 予約開始</source>
        <translation>Connected at: the PC&apos;s clock when the logger was connected
(or the start scheduled since).
The logger does not report its scheduled start.
Double-click: schedule a start</translation>
    </message>
    <message>
        <source>記録一覧...</source>
        <translation>Recordings...</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>0.01秒</source>
        <translation>.01s</translation>
    </message>
    <message>
        <source>0.1秒</source>
        <translation>0.1s</translation>
    </message>
    <message>
        <source>0.2秒</source>
        <translation>0.2s</translation>
    </message>
    <message>
        <source>0.5秒</source>
        <translation>0.5s</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>1s</translation>
    </message>
    <message>
        <source>10秒</source>
        <translation>10s</translation>
    </message>
    <message>
        <source>30秒</source>
        <translation>30s</translation>
    </message>
    <message>
        <source>分</source>
        <translation>1m</translation>
    </message>
    <message>
        <source>10分</source>
        <translation>10m</translation>
    </message>
    <message>
        <source>30分</source>
        <translation>30m</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>1h</translation>
    </message>
    <message>
        <source>2時間</source>
        <translation>2h</translation>
    </message>
    <message>
        <source>3時間</source>
        <translation>3h</translation>
    </message>
    <message>
        <source>6時間</source>
        <translation>6h</translation>
    </message>
    <message>
        <source>12時間</source>
        <translation>12h</translation>
    </message>
    <message>
        <source>日</source>
        <translation>1d</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Button1</source>
        <translation>Button1</translation>
    </message>
    <message>
        <source>Button4</source>
        <translation>Button4</translation>
    </message>
    <message>
        <source>Button3</source>
        <translation>Button3</translation>
    </message>
    <message>
        <source>分</source>
        <comment>full text</comment>
        <translation>Time scale: one grid division (s: seconds, m: minutes, h: hours, d: days)</translation>
    </message>
    <message>
        <source>画像として保存...</source>
        <translation>Save as Picture...</translation>
    </message>
    <message>
        <source>2 倍の大きさで画像として保存...</source>
        <translation>Save as Picture, Twice the Size...</translation>
    </message>
    <message>
        <source>記録全体を表示</source>
        <translation>Show the whole recording</translation>
    </message>
    <message>
        <source>Ctrl+S: 画像として保存 (PNG, SVG)  Ctrl+Shift+S: 2 倍の大きさで
←→: 1 データ  PageUp/PageDown: 1 目盛  Home/End: 最初/最後
Ctrl+ホイール, Ctrl++/Ctrl+-: 時間軸  Ctrl+0: 記録全体</source>
        <translation>Ctrl+S: save as picture (PNG, SVG)  Ctrl+Shift+S: twice the size
←→: one sample  PageUp/PageDown: one division  Home/End: first/last
Ctrl+wheel, Ctrl++/Ctrl+-: time scale  Ctrl+0: whole recording</translation>
    </message>
    <message>
        <source>イベント...</source>
        <translation>Events...</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Set_My_ID</source>
        <translation>Set_My_ID</translation>
    </message>
    <message>
        <source>このZORVのID番号をセットします。</source>
        <translation>Sets this ZORV&apos;s ID number.</translation>
    </message>
    <message>
        <source>Set My_ID</source>
        <translation>Set My_ID</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>計算結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>開始:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>終了:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>●平均値  :</source>
        <translation>●Mean  :</translation>
    </message>
    <message>
        <source>●最大値  :</source>
        <translation>●Max  :</translation>
    </message>
    <message>
        <source>●最小値  :</source>
        <translation>●Min  :</translation>
    </message>
    <message>
        <source>●データ数  :</source>
        <translation>●Count  :</translation>
    </message>
    <message>
        <source>●最大値  : </source>
        <translation>●Max  : </translation>
    </message>
    <message>
        <source>●最小値  : </source>
        <translation>●Min  : </translation>
    </message>
    <message>
        <source>●平均値  : </source>
        <translation>●Mean  : </translation>
    </message>
    <message>
        <source>●データ数  : %1個</source>
        <translation>●Count  : %1</translation>
    </message>
</context>
<context>
    <name>TForm5</name>
    <message>
        <source>予約時間</source>
        <translation>Scheduled start</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>時</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>TForm6</name>
    <message>
        <source>WaitOption</source>
        <translation>WaitOption</translation>
    </message>
    <message>
        <source>Set_Wait</source>
        <translation>Set_Wait</translation>
    </message>
</context>
</TS>
