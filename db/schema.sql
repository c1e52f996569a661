-- Sets up the one table Kivrano keeps its notes in. Safe to run again; a
-- table made before the keys below existed is brought up to date by
-- db/upgrade_schema.sh. The program itself never creates, alters or drops
-- anything: an administrator loads this once, e.g.
-- `sudo mariadb < db/schema.sql`.

-- Case-insensitive but accent-sensitive: "apple" and "Apple" are one
-- subject, "resume" and "résumé" are two. No padding: "apple " is a
-- subject of its own, so deleting "apple" never takes it along.
CREATE DATABASE IF NOT EXISTS `MyData`
  CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci;

CREATE TABLE IF NOT EXISTS `MyData`.`kivrano_info` (
  `DateTaken` TEXT NULL,
  `Subject`   TEXT NULL,
  -- Real notes outgrow TEXT's 64 KiB.
  `Keywords`  MEDIUMTEXT NULL,
  `Notes`     MEDIUMTEXT NULL,
  `Remarks`   MEDIUMTEXT NULL,
  -- Galera finds the row of every replicated change by its primary key.
  -- The program never names this column, so its statements are unchanged;
  -- last, with SubjectKey, so that SELECT * keeps its first five columns.
  `NoteId`    BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  -- The subject as the collation compares it, hashed: equal for "apple"
  -- and "Apple", different for "resume" and "résumé" or "apple ". Galera
  -- checks the unique key on it before two nodes both take a subject; it
  -- does not see a HASH key on the subject itself, and would let both in.
  `SubjectKey` CHAR(64) CHARACTER SET ascii COLLATE ascii_bin
    AS (SHA2(WEIGHT_STRING(`Subject`), 256)) STORED,
  PRIMARY KEY (`NoteId`),
  -- Unique so two racing saves of one subject cannot both land, on one
  -- server or on two nodes of a cluster.
  UNIQUE KEY `Subject` (`SubjectKey`),
  -- Open, save and delete find a subject through this one. 768 characters
  -- is as long as a key may be; longer subjects are told apart by the row.
  KEY `SubjectLookup` (`Subject`(768))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci ROW_FORMAT=DYNAMIC;
