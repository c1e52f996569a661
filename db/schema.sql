-- Sets up the one table Kivrano keeps its notes in. Safe to run again.
-- The program itself never creates, alters or drops anything: an
-- administrator loads this once, e.g. `sudo mariadb < db/schema.sql`.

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
  -- Unique so two racing saves of one subject cannot both land. HASH
  -- because a TEXT column is too long for an ordinary B-tree key.
  UNIQUE KEY `Subject` (`Subject`) USING HASH
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci;
