-- The template design database (System/Templates/Default.tdb): the table Items and its fixed
-- rows. Built into an SQLite file at build time; every new design database is a copy of it.
-- A rollback journal: a committed write is in the database file itself, so a copy of that
-- one file taken at any time between writes is whole.
PRAGMA journal_mode = DELETE;
CREATE TABLE Items (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "ParentID" INTEGER NOT NULL DEFAULT 1,
  "Name" VARCHAR(50) NOT NULL COLLATE NOCASE,
  "Attributes" INTEGER NOT NULL DEFAULT 0,
  "Size" INTEGER NOT NULL DEFAULT 0,
  "Created" TIMESTAMP,
  "Modified" TIMESTAMP,
  "Accessed" TIMESTAMP,
  "Description" VARCHAR(255),
  "Comments" VARCHAR(50),
  "EditorName" VARCHAR(20) COLLATE NOCASE,
  "TextField1" VARCHAR(100),
  "TextField2" VARCHAR(100),
  "TextField3" VARCHAR(100),
  "TextField4" VARCHAR(100),
  "TextField5" VARCHAR(100),
  "TextField6" VARCHAR(100),
  "TextField7" VARCHAR(100),
  "TextField8" VARCHAR(100),
  "TextField9" VARCHAR(100),
  "TextField10" VARCHAR(100),
  "NumberField1" DOUBLE,
  "NumberField2" DOUBLE,
  "NumberField3" DOUBLE,
  "NumberField4" DOUBLE,
  "NumberField5" DOUBLE,
  "NumberField6" DOUBLE,
  "NumberField7" DOUBLE,
  "NumberField8" DOUBLE,
  "NumberField9" DOUBLE,
  "NumberField10" DOUBLE,
  "Data" BLOB,
  -- The length of the content before compression: a reader inflates into storage of that size.
  "ContentSize" INTEGER
);
-- Names are unique inside a folder, ignoring case; path resolution looks rows up by name.
CREATE UNIQUE INDEX ItemsParentName ON Items ("ParentID", "Name");
CREATE INDEX ItemsName ON Items ("Name");

-- The root (ID 1) belongs to no folder; everything at the top of the tree has ParentID 1.
INSERT INTO Items ("ID", "ParentID", "Name", "Attributes", "EditorName") VALUES
  (1, 0, '', 16, 'Folder'),
  (2, 1, 'Recycle Bin', 20, 'RecycleBin'),
  (3, 1, 'Design Team', 4, 'Workgroup'),
  (4, 3, 'Sessions', 4, 'Sessions'),
  (5, 3, 'Permissions', 4, 'Permissions'),
  (6, 3, 'Members', 4, 'Members'),
  (7, 6, 'Admin', 4, 'Member');
