<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AnalysisExport</name>
    <message>
        <source>line %1 is not a record of a download: &quot;%2&quot;</source>
        <translation>%1 行目はダウンロードの記録ではありません: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the listing&apos;s first line gives no counts per G (&quot;Start Year=... @1G=n&quot; with n above 0)</source>
        <translation>リストの 1 行目に 1G あたりのカウント数がありません (&quot;Start Year=... @1G=n&quot; で n が 0 より大きいこと)</translation>
    </message>
</context>
<context>
    <name>DeviceManager</name>
    <message>
        <source>Serial ports</source>
        <translation>シリアルポート</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>ドライバ</translation>
    </message>
    <message>
        <source>USB vendor</source>
        <translation>USB ベンダー</translation>
    </message>
    <message>
        <source>USB product</source>
        <translation>USB 製品</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>シリアル番号</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; は整数ではありません</translation>
    </message>
</context>
<context>
    <name>DownloadArchiving</name>
    <message>
        <source>Add CSV files loaded into the window to the recording archive too?
This is asked once; the answer is remembered.</source>
        <translation>ウィンドウに読み込んだCSVファイルも記録アーカイブに追加しますか？
この質問は一度だけです。答えは記憶されます。</translation>
    </message>
</context>
<context>
    <name>EventsWindow</name>
    <message>
        <source>イベント</source>
        <translation>イベント</translation>
    </message>
    <message>
        <source>しきい値(&amp;T) (g):</source>
        <translation>しきい値(&amp;T) (g):</translation>
    </message>
    <message>
        <source>並び順(&amp;O):</source>
        <translation>並び順(&amp;O):</translation>
    </message>
    <message>
        <source>時刻順</source>
        <translation>時刻順</translation>
    </message>
    <message>
        <source>ピークの大きい順</source>
        <translation>ピークの大きい順</translation>
    </message>
    <message>
        <source>レポート(&amp;R)...</source>
        <translation>レポート(&amp;R)...</translation>
    </message>
    <message>
        <source>あり</source>
        <translation>あり</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>番号</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>継続時間</source>
        <translation>継続時間</translation>
    </message>
    <message>
        <source>合成 (g)</source>
        <translation>合成 (g)</translation>
    </message>
    <message>
        <source>軸</source>
        <translation>軸</translation>
    </message>
    <message>
        <source>温度 (°C)</source>
        <translation>温度 (°C)</translation>
    </message>
    <message>
        <source>不規則</source>
        <translation>不規則</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>サンプル数</source>
        <translation>サンプル数</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>期間</translation>
    </message>
    <message>
        <source>%1 (間隔の中央値 %2)</source>
        <translation>%1 (間隔の中央値 %2)</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>平均温度 (°C)</source>
        <translation>平均温度 (°C)</translation>
    </message>
    <message>
        <source>最大の合成値</source>
        <translation>最大の合成値</translation>
    </message>
    <message>
        <source>イベント数</source>
        <translation>イベント数</translation>
    </message>
    <message>
        <source>%1 (しきい値以上 %2)</source>
        <translation>%1 (しきい値以上 %2)</translation>
    </message>
    <message>
        <source>ピーク分布</source>
        <translation>ピーク分布</translation>
    </message>
    <message>
        <source>1G あたりのカウント数</source>
        <translation>1G あたりのカウント数</translation>
    </message>
    <message>
        <source>%1 (一覧に記載がないため仮定)</source>
        <translation>%1 (一覧に記載がないため仮定)</translation>
    </message>
    <message>
        <source>PDF 文書 (*.pdf)|*.pdf</source>
        <translation>PDF 文書 (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>レポートを保存できません: %1</source>
        <translation>レポートを保存できません: %1</translation>
    </message>
</context>
<context>
    <name>FirmwareLoader</name>
    <message>
        <source>ファームウェアの書き換えをします。終了するまで操作しないでください。</source>
        <translation>ファームウェアの書き換えをします。終了するまで操作しないでください。</translation>
    </message>
    <message>
        <source>このプログラムが持っているのは試験用の代用イメージ (%1) で、本物のファームウェアではありません。
実際に使うロガーに書き込むと、そのロガーは動かなくなります。
試験用のロガーに送りますか？

This build carries a stand-in test image, not the logger&apos;s firmware. Send it to a test logger?</source>
        <translation>このプログラムが持っているのは試験用の代用イメージ (%1) で、本物のファームウェアではありません。
実際に使うロガーに書き込むと、そのロガーは動かなくなります。
試験用のロガーに送りますか？

This build carries a stand-in test image, not the logger&apos;s firmware. Send it to a test logger?</translation>
    </message>
    <message>
        <source>ファームウェアの書き換えを中止しました。
</source>
        <translation>ファームウェアの書き換えを中止しました。
</translation>
    </message>
    <message>
        <source>ロガーがローダーに入りません (&quot;e&quot; の後の &quot;#&quot; が届きません)。

Firmware update stopped: the logger did not enter its loader.</source>
        <translation>ロガーがローダーに入りません (&quot;e&quot; の後の &quot;#&quot; が届きません)。

Firmware update stopped: the logger did not enter its loader.</translation>
    </message>
    <message>
        <source>%1 行目 (0 から数えて、全 %2 行) への応答がありません。
ロガーを確かめて、もう一度「更新」を押してください。

Firmware update stopped: no answer to line %1 of %2.</source>
        <translation>%1 行目 (0 から数えて、全 %2 行) への応答がありません。
ロガーを確かめて、もう一度「更新」を押してください。

Firmware update stopped: no answer to line %1 of %2.</translation>
    </message>
    <message>
        <source>全 %1 行を送りましたが、終了の応答 &quot;M&quot; が届きません。

Firmware update stopped: every line was sent, but the logger did not report its restart (&quot;M&quot;).</source>
        <translation>全 %1 行を送りましたが、終了の応答 &quot;M&quot; が届きません。

Firmware update stopped: every line was sent, but the logger did not report its restart (&quot;M&quot;).</translation>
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
        <translation>1 目盛 %1</translation>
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
        <translation>印刷を開始できません: %1</translation>
    </message>
    <message>
        <source>印刷できませんでした: %1</source>
        <translation>印刷できませんでした: %1</translation>
    </message>
    <message>
        <source>画像を作れませんでした: %1</source>
        <translation>画像を作れませんでした: %1</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)|*.png|SVG 画像 (*.svg)|*.svg</source>
        <translation>PNG 画像 (*.png)|*.png|SVG 画像 (*.svg)|*.svg</translation>
    </message>
</context>
<context>
    <name>GraphWindow</name>
    <message>
        <source>1G あたりのカウント数 %1 は使えません。%2 のまま表示します</source>
        <translation>1G あたりのカウント数 %1 は使えません。%2 のまま表示します</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は 1 以上の整数で入力してください</source>
        <translation>&apos;%1&apos; は 1 以上の整数で入力してください</translation>
    </message>
    <message>
        <source>一覧の %1 行のうち、グラフには最初の %2 行を描きます</source>
        <translation>一覧の %1 行のうち、グラフには最初の %2 行を描きます</translation>
    </message>
    <message>
        <source>この一覧にはグラフにする記録がありません</source>
        <translation>この一覧にはグラフにする記録がありません</translation>
    </message>
</context>
<context>
    <name>IdWaitDialogs</name>
    <message>
        <source>1 から 99 までの整数を入力してください</source>
        <translation>1 から 99 までの整数を入力してください</translation>
    </message>
    <message>
        <source>0 から 99 までの整数を入力してください</source>
        <translation>0 から 99 までの整数を入力してください</translation>
    </message>
</context>
<context>
    <name>LinkSession</name>
    <message>
        <source>%1 is in use by %2.</source>
        <translation>%1 は %2 が使っています。</translation>
    </message>
</context>
<context>
    <name>ListingArchive</name>
    <message>
        <source>the archive&apos;s location cannot be used</source>
        <translation>アーカイブの保存先が使えません</translation>
    </message>
    <message>
        <source>Qt&apos;s database driver for the archive is not installed</source>
        <translation>アーカイブ用のQtデータベースドライバがインストールされていません</translation>
    </message>
    <message>
        <source>no lab server is named for the archive</source>
        <translation>アーカイブのサーバーが指定されていません</translation>
    </message>
    <message>
        <source>the archive file or its folder cannot be made or opened</source>
        <translation>アーカイブファイルまたはそのフォルダを作成・オープンできません</translation>
    </message>
    <message>
        <source>the lab&apos;s archive server cannot be reached</source>
        <translation>アーカイブのサーバーに接続できません</translation>
    </message>
    <message>
        <source>the archive file is damaged or is no recording archive; it is left untouched</source>
        <translation>アーカイブファイルが壊れているか、記録アーカイブではありません（ファイルはそのままです）</translation>
    </message>
    <message>
        <source>the archive was written by a newer program; it is left untouched</source>
        <translation>アーカイブは新しいバージョンのプログラムで書かれています（そのままです）</translation>
    </message>
    <message>
        <source>the archive can be read but not written</source>
        <translation>アーカイブは読み込めますが書き込めません</translation>
    </message>
    <message>
        <source>the disk that holds the archive is full</source>
        <translation>アーカイブのディスクがいっぱいです</translation>
    </message>
    <message>
        <source>another program held the archive too long</source>
        <translation>他のプログラムがアーカイブを長く使用中です</translation>
    </message>
    <message>
        <source>the listing is larger than the archive takes</source>
        <translation>データが大きすぎてアーカイブに入りません</translation>
    </message>
    <message>
        <source>no archived recording has that number</source>
        <translation>その番号の記録はアーカイブにありません</translation>
    </message>
    <message>
        <source>the archived recording&apos;s bytes are damaged</source>
        <translation>アーカイブの記録データが壊れています</translation>
    </message>
    <message>
        <source>the archive&apos;s database refused the change</source>
        <translation>アーカイブのデータベースが変更を拒否しました</translation>
    </message>
    <message>
        <source>The recording is in the lab&apos;s archive; this PC&apos;s copy could not be kept: %1.</source>
        <translation>記録はサーバーのアーカイブに保存しましたが、このPCの控えは保存できませんでした: %1</translation>
    </message>
    <message>
        <source>The recording is kept in this PC&apos;s archive and goes to the lab&apos;s server with the next sync (zorv archive sync): %1.</source>
        <translation>記録はこのPCのアーカイブに保存しました。次の同期（zorv archive sync）でサーバーへ送ります: %1</translation>
    </message>
    <message>
        <source>The recording could not be archived: %1. The listing itself is kept.</source>
        <translation>記録をアーカイブに保存できませんでした: %1。データ自体はそのまま残っています。</translation>
    </message>
    <message>
        <source>This PC&apos;s archive: %1.</source>
        <translation>このPCのアーカイブ: %1</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>partial: the logger stopped answering</source>
        <translation>途中: ロガーの応答が止まりました</translation>
    </message>
    <message>
        <source>partial: the logger was unplugged</source>
        <translation>途中: ロガーが外されました</translation>
    </message>
    <message>
        <source>partial: fewer records than announced</source>
        <translation>途中: 記録数が通知より少ない</translation>
    </message>
    <message>
        <source>partial: stopped by the user</source>
        <translation>途中: ユーザーが中止しました</translation>
    </message>
    <message>
        <source>not known (a saved file)</source>
        <translation>不明（保存ファイル）</translation>
    </message>
</context>
<context>
    <name>ListingFile</name>
    <message>
        <source>The file is too large for the listing (more than %1 MB).</source>
        <translation>ファイルが大きすぎてリストに読み込めません (%1 MB を超えています)。</translation>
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
        <translation>解析用 CSV (UTF-8)</translation>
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
        <translation>コピー</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>LoggerModel</name>
    <message>
        <source>0.5秒</source>
        <translation>0.5秒</translation>
    </message>
    <message>
        <source>0.16秒</source>
        <translation>0.16秒</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>開始</translation>
    </message>
</context>
<context>
    <name>OnlineCapture</name>
    <message>
        <source>The logger stopped sending: the capture ended with %1 samples.</source>
        <translation>ロガーからのデータが止まりました。%1 サンプルで取得を終えました。</translation>
    </message>
    <message>
        <source>5msec</source>
        <translation>5msec</translation>
    </message>
    <message>
        <source>オンラインデータ取得します。秒数を指定してください</source>
        <translation>オンラインデータ取得します。秒数を指定してください</translation>
    </message>
</context>
<context>
    <name>PortOpenMessage</name>
    <message>
        <source>Cannot open port %1: %2</source>
        <translation>ポート %1 を開けません: %2</translation>
    </message>
    <message>
        <source>This user may not open the port. Install the zorv-updater package, whose udev rule lets the logged-in user open the logger&apos;s port, unplug the logger, plug it in again and press &quot;%1&quot;. Or add the user to the &quot;dialout&quot; group (sudo adduser $USER dialout), log out and in again, and start the program again.</source>
        <translation>このユーザーにはポートを開く権限がありません。zorv-updater パッケージをインストールすると、その udev ルールでログイン中のユーザーがロガーのポートを開けるようになります。ロガーを抜いて差し直し、「%1」を押してください。または、ユーザーを &quot;dialout&quot; グループに加え (sudo adduser $USER dialout)、ログインし直してからプログラムを起動し直してください。</translation>
    </message>
    <message>
        <source>Another program is using the port. Close it, or unplug the logger and plug it in again, then press &quot;%1&quot;.</source>
        <translation>ほかのプログラムがポートを使っています。そのプログラムを閉じるか、ロガーを抜いて差し直してから「%1」を押してください。</translation>
    </message>
    <message>
        <source>The port has gone. Check the logger&apos;s USB cable, plug it in again and press &quot;%1&quot;.</source>
        <translation>ポートがなくなりました。ロガーの USB ケーブルを確かめ、差し直してから「%1」を押してください。</translation>
    </message>
</context>
<context>
    <name>PortPicker</name>
    <message>
        <source>Select a serial port</source>
        <translation>シリアルポートの選択</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>ポート:</translation>
    </message>
</context>
<context>
    <name>QtComPort</name>
    <message>
        <source>No port selected</source>
        <translation>ポートが選ばれていません</translation>
    </message>
    <message>
        <source>Cannot write to port %1: %2</source>
        <translation>ポート %1 に書き込めません: %2</translation>
    </message>
</context>
<context>
    <name>RecordDownload</name>
    <message>
        <source>The logger stopped answering: the download ended with %1 records.</source>
        <translation>ロガーの応答が止まりました。%1 件でデータ取得を終えました。</translation>
    </message>
    <message>
        <source>時間不整合</source>
        <translation>時間不整合</translation>
    </message>
</context>
<context>
    <name>RecordingsWindow</name>
    <message>
        <source>記録一覧</source>
        <translation>記録一覧</translation>
    </message>
    <message>
        <source>本体番号</source>
        <translation>本体番号</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>開始日</source>
        <translation>開始日</translation>
    </message>
    <message>
        <source>終了日</source>
        <translation>終了日</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>メモに含む文字</source>
        <translation>メモに含む文字</translation>
    </message>
    <message>
        <source>取得日時</source>
        <translation>取得日時</translation>
    </message>
    <message>
        <source>機種</source>
        <translation>機種</translation>
    </message>
    <message>
        <source>最初の記録</source>
        <translation>最初の記録</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>期間</translation>
    </message>
    <message>
        <source>記録数</source>
        <translation>記録数</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>メモ編集</source>
        <translation>メモ編集</translation>
    </message>
    <message>
        <source>CSV出力</source>
        <translation>CSV出力</translation>
    </message>
    <message>
        <source>解析CSV出力</source>
        <translation>解析CSV出力</translation>
    </message>
    <message>
        <source>レポート出力</source>
        <translation>レポート出力</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>%1日 %2</source>
        <translation>%1日 %2</translation>
    </message>
    <message>
        <source>途中</source>
        <translation>途中</translation>
    </message>
    <message numerus="yes">
        <source>%n 件</source>
        <translation>
            <numerusform>%n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>This PC&apos;s archive; the lab&apos;s server: %1</source>
        <translation>このPCのアーカイブを表示中。サーバー: %1</translation>
    </message>
    <message>
        <source>記録のメモ（出荷番号、試験番号など）</source>
        <translation>記録のメモ（出荷番号、試験番号など）</translation>
    </message>
    <message>
        <source>Analysis CSV, UTF-8</source>
        <translation>解析用CSV（UTF-8）</translation>
    </message>
    <message>
        <source>CSV files</source>
        <translation>CSVファイル</translation>
    </message>
    <message>
        <source>%1 に保存しました</source>
        <translation>%1 に保存しました</translation>
    </message>
    <message>
        <source>この記録をアーカイブから削除しますか？
%1</source>
        <translation>この記録をアーカイブから削除しますか？
%1</translation>
    </message>
</context>
<context>
    <name>ReservationRules</name>
    <message>
        <source>うるう年ですか？</source>
        <translation>うるう年ですか？</translation>
    </message>
    <message>
        <source>その日は指定できません</source>
        <translation>その日は指定できません</translation>
    </message>
    <message>
        <source>来年の話ですけど、よいですか？</source>
        <translation>来年の話ですけど、よいですか？</translation>
    </message>
    <message>
        <source>ずいぶんさきですけど、よいですか？</source>
        <translation>ずいぶんさきですけど、よいですか？</translation>
    </message>
    <message>
        <source>予約日時が長すぎます（18文字まで）</source>
        <translation>予約日時が長すぎます（18文字まで）</translation>
    </message>
    <message>
        <source>予約日時には数字だけを指定してください</source>
        <translation>予約日時には数字だけを指定してください</translation>
    </message>
</context>
<context>
    <name>RunHandler</name>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
</context>
<context>
    <name>StartControl</name>
    <message>
        <source>今すぐ開始</source>
        <translation>今すぐ開始</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>予約開始</source>
        <translation>予約開始</translation>
    </message>
</context>
<context>
    <name>StatusHandling</name>
    <message>
        <source>データ数不具合</source>
        <translation>データ数不具合</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>接&lt;-&gt;続</source>
        <translation>接&lt;-&gt;続</translation>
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
        <translation>取得</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>グラフ</translation>
    </message>
    <message>
        <source>モニタ</source>
        <translation>モニタ</translation>
    </message>
    <message>
        <source>準備</source>
        <translation>準備</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>更新</translation>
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
        <translation>やりなおし</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>閾値</source>
        <translation>閾値</translation>
    </message>
    <message>
        <source>記録間隔</source>
        <translation>記録間隔</translation>
    </message>
    <message>
        <source>MODEL</source>
        <translation>MODEL</translation>
    </message>
    <message>
        <source>サンプリング周期</source>
        <translation>サンプリング周期</translation>
    </message>
    <message>
        <source>記録開始</source>
        <translation>記録開始</translation>
    </message>
    <message>
        <source>  RUN</source>
        <translation>  RUN</translation>
    </message>
    <message>
        <source>本体番号</source>
        <translation>本体番号</translation>
    </message>
    <message>
        <source>閾値超検出</source>
        <translation>閾値超検出</translation>
    </message>
    <message>
        <source>BZ-ON</source>
        <translation>BZ-ON</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>開始設定</translation>
    </message>
    <message>
        <source>予約日時</source>
        <translation>予約日時</translation>
    </message>
    <message>
        <source>データ数</source>
        <translation>データ数</translation>
    </message>
    <message>
        <source>開始年</source>
        <translation>開始年</translation>
    </message>
    <message>
        <source>新規開始</source>
        <translation>新規開始</translation>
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
        <translation>時間表示</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>ハザード</source>
        <translation>ハザード</translation>
    </message>
    <message>
        <source>Gravity</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>エンドレス</source>
        <translation>エンドレス</translation>
    </message>
    <message>
        <source>100hz</source>
        <translation>100hz</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>5ms</source>
        <translation>5ms</translation>
    </message>
    <message>
        <source>調整用-&gt;</source>
        <translation>調整用-&gt;</translation>
    </message>
    <message>
        <source>確認2</source>
        <translation>確認2</translation>
    </message>
    <message>
        <source>検出値</source>
        <translation>検出値</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>ポーリング間隔</source>
        <translation>ポーリング間隔</translation>
    </message>
    <message>
        <source>受信残り</source>
        <translation>受信残り</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>ファームウェア</source>
        <translation>ファームウェア</translation>
    </message>
    <message>
        <source>シリアルポート</source>
        <translation>シリアルポート</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>↓ / ↑: 下段の表示
Ctrl+Shift+S: 調整・サービス欄の表示</source>
        <translation>↓ / ↑: 下段の表示
Ctrl+Shift+S: 調整・サービス欄の表示</translation>
    </message>
    <message>
        <source>もどる</source>
        <translation>もどる</translation>
    </message>
    <message>
        <source>待機</source>
        <translation>待機</translation>
    </message>
    <message>
        <source>接続</source>
        <translation>接続</translation>
    </message>
    <message>
        <source>BZ-OFF</source>
        <translation>BZ-OFF</translation>
    </message>
    <message>
        <source>接&lt;-&gt;続</source>
        <comment>full text</comment>
        <translation>接&lt;-&gt;続</translation>
    </message>
    <message>
        <source>取得</source>
        <comment>full text</comment>
        <translation>取得</translation>
    </message>
    <message>
        <source>モニタ</source>
        <comment>full text</comment>
        <translation>モニタ</translation>
    </message>
    <message>
        <source>準備</source>
        <comment>full text</comment>
        <translation>準備</translation>
    </message>
    <message>
        <source>確認</source>
        <comment>full text</comment>
        <translation>確認</translation>
    </message>
    <message>
        <source>更新</source>
        <comment>full text</comment>
        <translation>更新</translation>
    </message>
    <message>
        <source>閾値</source>
        <comment>full text</comment>
        <translation>閾値</translation>
    </message>
    <message>
        <source>サンプリング周期</source>
        <comment>full text</comment>
        <translation>サンプリング周期</translation>
    </message>
    <message>
        <source>本体番号</source>
        <comment>full text</comment>
        <translation>本体番号</translation>
    </message>
    <message>
        <source>閾値超検出</source>
        <comment>full text</comment>
        <translation>閾値超検出</translation>
    </message>
    <message>
        <source>開始設定</source>
        <comment>full text</comment>
        <translation>開始設定</translation>
    </message>
    <message>
        <source>予約日時</source>
        <comment>full text</comment>
        <translation>予約日時</translation>
    </message>
    <message>
        <source>データ数</source>
        <comment>full text</comment>
        <translation>データ数</translation>
    </message>
    <message>
        <source>開始年</source>
        <comment>full text</comment>
        <translation>開始年</translation>
    </message>
    <message>
        <source>新規開始</source>
        <comment>full text</comment>
        <translation>新規開始</translation>
    </message>
    <message>
        <source>時間表示</source>
        <comment>full text</comment>
        <translation>時間表示</translation>
    </message>
    <message>
        <source>保存</source>
        <comment>full text</comment>
        <translation>保存</translation>
    </message>
    <message>
        <source>表示</source>
        <comment>full text</comment>
        <translation>表示</translation>
    </message>
    <message>
        <source>確認2</source>
        <comment>full text</comment>
        <translation>確認2</translation>
    </message>
    <message>
        <source>検出値</source>
        <comment>full text</comment>
        <translation>検出値</translation>
    </message>
    <message>
        <source>受信残り</source>
        <comment>full text</comment>
        <translation>受信残り</translation>
    </message>
    <message>
        <source>メモ</source>
        <comment>full text</comment>
        <translation>メモ</translation>
    </message>
    <message>
        <source>接続時刻: ロガーを接続したときのPCの時計
（その後に予約した開始時刻）。
ロガーは予約開始の時刻を報告しません。
ダブルクリック: 予約開始</source>
        <translation>接続時刻: ロガーを接続したときのPCの時計
（その後に予約した開始時刻）。
ロガーは予約開始の時刻を報告しません。
ダブルクリック: 予約開始</translation>
    </message>
    <message>
        <source>記録一覧...</source>
        <translation>記録一覧...</translation>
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
        <translation>0.01秒</translation>
    </message>
    <message>
        <source>0.1秒</source>
        <translation>0.1秒</translation>
    </message>
    <message>
        <source>0.2秒</source>
        <translation>0.2秒</translation>
    </message>
    <message>
        <source>0.5秒</source>
        <translation>0.5秒</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>10秒</source>
        <translation>10秒</translation>
    </message>
    <message>
        <source>30秒</source>
        <translation>30秒</translation>
    </message>
    <message>
        <source>分</source>
        <translation>分</translation>
    </message>
    <message>
        <source>10分</source>
        <translation>10分</translation>
    </message>
    <message>
        <source>30分</source>
        <translation>30分</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>2時間</source>
        <translation>2時間</translation>
    </message>
    <message>
        <source>3時間</source>
        <translation>3時間</translation>
    </message>
    <message>
        <source>6時間</source>
        <translation>6時間</translation>
    </message>
    <message>
        <source>12時間</source>
        <translation>12時間</translation>
    </message>
    <message>
        <source>日</source>
        <translation>日</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>印刷</translation>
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
        <translation>分</translation>
    </message>
    <message>
        <source>画像として保存...</source>
        <translation>画像として保存...</translation>
    </message>
    <message>
        <source>2 倍の大きさで画像として保存...</source>
        <translation>2 倍の大きさで画像として保存...</translation>
    </message>
    <message>
        <source>記録全体を表示</source>
        <translation>記録全体を表示</translation>
    </message>
    <message>
        <source>Ctrl+S: 画像として保存 (PNG, SVG)  Ctrl+Shift+S: 2 倍の大きさで
←→: 1 データ  PageUp/PageDown: 1 目盛  Home/End: 最初/最後
Ctrl+ホイール, Ctrl++/Ctrl+-: 時間軸  Ctrl+0: 記録全体</source>
        <translation>Ctrl+S: 画像として保存 (PNG, SVG)  Ctrl+Shift+S: 2 倍の大きさで
←→: 1 データ  PageUp/PageDown: 1 目盛  Home/End: 最初/最後
Ctrl+ホイール, Ctrl++/Ctrl+-: 時間軸  Ctrl+0: 記録全体</translation>
    </message>
    <message>
        <source>イベント...</source>
        <translation>イベント...</translation>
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
        <translation>このZORVのID番号をセットします。</translation>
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
        <translation>計算結果</translation>
    </message>
    <message>
        <source>開始:</source>
        <translation>開始:</translation>
    </message>
    <message>
        <source>終了:</source>
        <translation>終了:</translation>
    </message>
    <message>
        <source>●平均値  :</source>
        <translation>●平均値  :</translation>
    </message>
    <message>
        <source>●最大値  :</source>
        <translation>●最大値  :</translation>
    </message>
    <message>
        <source>●最小値  :</source>
        <translation>●最小値  :</translation>
    </message>
    <message>
        <source>●データ数  :</source>
        <translation>●データ数  :</translation>
    </message>
    <message>
        <source>●最大値  : </source>
        <translation>●最大値  : </translation>
    </message>
    <message>
        <source>●最小値  : </source>
        <translation>●最小値  : </translation>
    </message>
    <message>
        <source>●平均値  : </source>
        <translation>●平均値  : </translation>
    </message>
    <message>
        <source>●データ数  : %1個</source>
        <translation>●データ数  : %1個</translation>
    </message>
</context>
<context>
    <name>TForm5</name>
    <message>
        <source>予約時間</source>
        <translation>予約時間</translation>
    </message>
    <message>
        <source>月</source>
        <translation>月</translation>
    </message>
    <message>
        <source>日</source>
        <translation>日</translation>
    </message>
    <message>
        <source>時</source>
        <translation>時</translation>
    </message>
    <message>
        <source>分</source>
        <translation>分</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>：</source>
        <translation>：</translation>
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
