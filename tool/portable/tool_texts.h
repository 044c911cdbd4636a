// Texts of the maintenance tool as it writes and shows them: code page 932
// bytes, the readable text in the comment above each.
#pragma once

namespace krtool {

// メーカ名：%s\r\n
constexpr char kMakerLine[] = "\x83\x81\x81[\x83J\x96\xbc\x81" "F%s\r\n";
// %s部品名：%s\r\n
constexpr char kPartsLine[] = "%s\x95\x94\x95i\x96\xbc\x81" "F%s\r\n";
// %s部品ID：%s\r\n
constexpr char kPartsIDLine[] = "%s\x95\x94\x95iID\x81" "F%s\r\n";
// %s型番：%s\r\n
constexpr char kModelLine[] = "%s\x8c^\x94\xd4\x81" "F%s\r\n";
// %s部品図(ビュー)ID：%s\r\n
constexpr char kViewLine[] = "%s\x95\x94\x95i\x90}(\x83r\x83\x85\x81[)ID\x81" "F%s\r\n";
// 部品名：
constexpr char kPartsLineStart[] = "\x95\x94\x95i\x96\xbc\x81" "F";
// 部品情報
constexpr char kClipCaption[] = "\x95\x94\x95i\x8f\xee\x95\xf1";
// クリップボードへコピーしました。
constexpr char kClipDone[] = "\x83N\x83\x8a\x83" "b\x83v\x83{\x81[\x83h\x82\xd6\x83R\x83s\x81[\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
// クリップボードへのコピーは出来ませんでした。
constexpr char kClipFailed[] = "\x83N\x83\x8a\x83" "b\x83v\x83{\x81[\x83h\x82\xd6\x82\xcc\x83R\x83s\x81[\x82\xcd\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B";
// 不明
constexpr char kUnknownError[] = "\x95s\x96\xbe";
// %Y年%m月%d日 %H:%M:%S
constexpr char kDateFormat[] = "%Y\x94N%m\x8c\x8e%d\x93\xfa %H:%M:%S";
// ID,ファイル名,タイトル,作成日付,更新日付,1,2,3,4,5,6,7,8,合計\n
constexpr char kDataListHeader[] = "ID,\x83t\x83@\x83" "C\x83\x8b\x96\xbc,\x83^\x83" "C\x83g\x83\x8b,\x8d\xec\x90\xac\x93\xfa\x95t,\x8dX\x90V\x93\xfa\x95t,1,2,3,4,5,6,7,8,\x8d\x87\x8cv\n";
// 全部のデータ数(%d)-(未公開データ数)%d=%d\n
constexpr char kDataSumLine[] = "\x91S\x95\x94\x82\xcc\x83" "f\x81[\x83^\x90\x94(%d)-(\x96\xa2\x8c\xf6\x8aJ\x83" "f\x81[\x83^\x90\x94)%d=%d\n";
// 全部の実在データ数(%d)-(未公開実在データ数)%d=%d\n
constexpr char kExistSumLine[] = "\x91S\x95\x94\x82\xcc\x8e\xc0\x8d\xdd\x83" "f\x81[\x83^\x90\x94(%d)-(\x96\xa2\x8c\xf6\x8aJ\x8e\xc0\x8d\xdd\x83" "f\x81[\x83^\x90\x94)%d=%d\n";
// 未公開実在データファイルサイズ=%lld\n
constexpr char kUnpubSizeLine[] = "\x96\xa2\x8c\xf6\x8aJ\x8e\xc0\x8d\xdd\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8b\x83T\x83" "C\x83Y=%lld\n";
// 大分類,KRメーカ名,KRメーカID,メーカコード,URL\n
constexpr char kMakerListHeader[] = "\x91\xe5\x95\xaa\x97\xde,KR\x83\x81\x81[\x83J\x96\xbc,KR\x83\x81\x81[\x83JID,\x83\x81\x81[\x83J\x83R\x81[\x83h,URL\n";
// ファイル(%s＝＞%s)はコピー出来ませんでした。
constexpr char kCopyFailed[] = "\x83t\x83@\x83" "C\x83\x8b(%s\x81\x81\x81\x84%s)\x82\xcd\x83R\x83s\x81[\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B";
// 終了しました。
constexpr char kRunDone[] = "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
// 保存場所を選択して下さい。
constexpr char kChooseFolder[] = "\x95\xdb\x91\xb6\x8f\xea\x8f\x8a\x82\xf0\x91I\x91\xf0\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81" "B";
// エラー
constexpr char kErrorCaption[] = "\x83G\x83\x89\x81[";

// MORVIK機械パーツ＆旧Kestrel
constexpr char kAccessMorvik[] = "MORVIK\x8b@\x8a" "B\x83p\x81[\x83" "c\x81\x95\x8b\x8cKestrel";
// bxr Kestrel(未許可データ)
constexpr char kAccessUnlicensed[] = "bxr Kestrel(\x96\xa2\x8b\x96\x89\xc2\x83" "f\x81[\x83^)";
// Kestrel (新）
constexpr char kAccessNew[] = "Kestrel (\x90V\x81j";
// Kestrel For RQM (金型用)
constexpr char kAccessRqm[] = "Kestrel For RQM (\x8b\xe0\x8c^\x97p)";

}  // namespace krtool
